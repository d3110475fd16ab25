// SPDX-License-Identifier: GPL-3.0-or-later
// The pending result: progress only before the first outcome, the last outcome kept while a
// newer request runs, and only the newest request's outcome shown.
#include "fake_backend.h"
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

}  // namespace

class PendingResultTest : public QObject {
  Q_OBJECT

private slots:
  void waitsOnlyForTheFirstOutcome() {
    PendingResult result;
    QVERIFY(result.waiting());
    auto first = std::make_shared<PendingReply>();
    result.track(valueOf(first));
    QVERIFY(result.waiting() && result.running());
    first->answer("one");
    QVERIFY(!result.waiting() && !result.running() && result.hasValue());
    QCOMPARE(result.value().toString(), QStringLiteral("one"));

    auto second = std::make_shared<PendingReply>();
    result.track(valueOf(second));
    QVERIFY(result.running());
    QVERIFY(!result.waiting());  // the earlier value stays on screen
    QCOMPARE(result.value().toString(), QStringLiteral("one"));
    second->fail();
    QVERIFY(result.failed() && !result.hasValue());

    auto third = std::make_shared<PendingReply>();
    result.track(valueOf(third));
    QVERIFY(result.failed());  // so does an earlier failure
    third->answer("three");
    QCOMPARE(result.value().toString(), QStringLiteral("three"));
  }

  void anOlderRequestEndingLateChangesNothing() {
    PendingResult result;
    auto older = std::make_shared<PendingReply>();
    auto newer = std::make_shared<PendingReply>();
    result.track(valueOf(older));
    result.track(valueOf(newer));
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
    place.make().track(valueOf(late));
    PendingResult& next = place.make();
    next.track(valueOf(own));
    QSignalSpy changed(&next, &PendingResult::changed);
    late->answer("late");
    QVERIFY(next.waiting() && next.running());
    QCOMPARE(changed.size(), 0);
    own->answer("own");
    QCOMPARE(next.value().toString(), QStringLiteral("own"));
  }
};

QTEST_GUILESS_MAIN(PendingResultTest)
#include "tst_pending_result.moc"
