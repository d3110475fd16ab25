// SPDX-License-Identifier: GPL-3.0-or-later
// The pending result: progress only before the first outcome, the last outcome kept while a
// newer request runs, and only the newest request's outcome shown; each failure's reason
// written to the remote failure log.
#include "fake_backend.h"
#include "platform/remote_failure_log.h"
#include "platform/service_error.h"
#include "shell/pending_result.h"
#include "same_place.h"

#include <QtTest/QtTest>

using namespace mirlo;
using test::PendingReply;

namespace {

QCoro::Task<QVariant> valueOf(std::shared_ptr<PendingReply> reply) {
  const QString text = co_await reply->text();
  co_return QVariant(text);
}

QCoro::Task<QVariant> failing(std::function<void()> raise) {
  raise();
  co_return QVariant();
}

// The lines written to the remote failure log while the object lives.
class RemoteLines {
public:
  RemoteLines() {
    lines_ = &lines;
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
      if (qstrcmp(context.category, "mirlo.remote") == 0) *lines_ << text;
    });
  }
  ~RemoteLines() {
    qInstallMessageHandler(previous_);
    lines_ = nullptr;
  }
  QStringList lines;

private:
  static inline QStringList* lines_ = nullptr;
  QtMessageHandler previous_;
};

}  // namespace

class PendingResultTest : public QObject {
  Q_OBJECT

private slots:
  void waitsOnlyForTheFirstOutcome() {
    PendingResult result;
    QVERIFY(result.waiting());
    auto first = std::make_shared<PendingReply>();
    result.track(valueOf(first), "test");
    QVERIFY(result.waiting() && result.running());
    first->answer("one");
    QVERIFY(!result.waiting() && !result.running() && result.hasValue());
    QCOMPARE(result.value().toString(), QStringLiteral("one"));

    auto second = std::make_shared<PendingReply>();
    result.track(valueOf(second), "test");
    QVERIFY(result.running());
    QVERIFY(!result.waiting());  // the earlier value stays on screen
    QCOMPARE(result.value().toString(), QStringLiteral("one"));
    second->fail();
    QVERIFY(result.failed() && !result.hasValue());

    auto third = std::make_shared<PendingReply>();
    result.track(valueOf(third), "test");
    QVERIFY(result.failed());  // so does an earlier failure
    third->answer("three");
    QCOMPARE(result.value().toString(), QStringLiteral("three"));
  }

  void anOlderRequestEndingLateChangesNothing() {
    PendingResult result;
    auto older = std::make_shared<PendingReply>();
    auto newer = std::make_shared<PendingReply>();
    result.track(valueOf(older), "test");
    result.track(valueOf(newer), "test");
    QSignalSpy settled(&result, &PendingResult::settled);
    older->answer("older");
    QVERIFY(result.waiting() && result.running());
    QCOMPARE(settled.size(), 0);
    newer->answer("newer");
    QCOMPARE(result.value().toString(), QStringLiteral("newer"));
    QCOMPARE(settled.size(), 1);
  }

  // The next screen's result may be made where the gone one was: the answer must not reach it.
  void anAnswerAfterTheScreenIsGoneIsDropped() {
    auto late = std::make_shared<PendingReply>();
    auto own = std::make_shared<PendingReply>();
    test::SamePlace<PendingResult> place;
    place.make().track(valueOf(late), "test");
    PendingResult& next = place.make();
    next.track(valueOf(own), "test");
    QSignalSpy changed(&next, &PendingResult::changed);
    late->answer("late");
    QVERIFY(next.waiting() && next.running());
    QCOMPARE(changed.size(), 0);
    own->answer("own");
    QCOMPARE(next.value().toString(), QStringLiteral("own"));
  }

  void aFailureIsLoggedWithItsKindAndText_data() {
    QTest::addColumn<std::function<void()>>("raise");
    QTest::addColumn<QString>("line");
    // As the layers below raise them: the HTTP exchange, the swim log, the backend.
    QTest::newRow("no answer in time") << std::function<void()>([] { throw TransportError("no answer within 30 s"); })
                                       << "swim list failed: TransportError: no answer within 30 s";
    QTest::newRow("malformed list") << std::function<void()>([] { throw MalformedListAnswer(); })
                                    << "swim list failed: MalformedListAnswer: not a list answer";
    QTest::newRow("missing token") << std::function<void()>([] { throw MissingToken(); })
                                   << "swim list failed: MissingToken: no ID token";
    QTest::newRow("another exception") << std::function<void()>([] { throw std::runtime_error("bad"); })
                                       << "swim list failed: Exception: bad";
    QTest::newRow("not an exception") << std::function<void()>([] { throw 42; })
                                      << "swim list failed: Unknown: not a std::exception";
  }

  void aFailureIsLoggedWithItsKindAndText() {
    QFETCH(std::function<void()>, raise);
    QFETCH(QString, line);
    QLoggingCategory::setFilterRules(QStringLiteral("mirlo.remote.debug=true"));
    RemoteLines remote;
    PendingResult result;
    result.track(failing(raise), "swim list");
    QVERIFY(result.failed());
    QCOMPARE(remote.lines, QStringList{line});
  }

  // Off unless the logging rules switch it on.
  void theLogIsOffByDefault() {
    QLoggingCategory::setFilterRules(QString());
    RemoteLines remote;
    PendingResult result;
    result.track(failing([] { throw MalformedListAnswer(); }), "swim list");
    QVERIFY(result.failed());
    QCOMPARE(remote.lines, QStringList());
  }
};

QTEST_GUILESS_MAIN(PendingResultTest)
#include "tst_pending_result.moc"
