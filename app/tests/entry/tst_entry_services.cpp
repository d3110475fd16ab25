// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form against the real reference record service and the identity platform's
// emulator (CTest fixtures), its waits on a clock the test moves: what it sends is accepted
// and listed, rows typed for a longer distance included; a refused add, an unreachable
// service and nobody signed in each end in the error toast.
#include "entry/data_add_part_state.h"
#include "records/http_backend.h"
#include "session/firebase_identity.h"
#include "session/session.h"
#include "shell/overlay_host.h"
#include "records/record_list.h"
#include "reference_stack.h"
#include "running.h"

#include <mirlo/clock.h>

#include <QtNetwork/QTcpServer>
#include <QtTest/QtTest>

using namespace mirlo;
using namespace std::chrono_literals;

namespace {

using Part = DataAddPartState::Part;

void type(DataAddPartState& form, int lap, const QStringList& texts) {
  for (int part = 0; part < 3; ++part) form.setLapText(lap, part, texts[part]);
}

// Moves the clock on while the service answers, until the loading mask gives way to a toast.
OverlayHost::Kind submitted(DataAddPartState& form, ManualClock& clock) {
  form.submit();
  QTest::qWaitFor([&clock] {
    clock.advance(100ms);
    return OverlayHost::instance().kind() != OverlayHost::Kind::Loading;
  }, 30000);
  return OverlayHost::instance().kind();
}

}  // namespace

class EntryServicesTest : public QObject {
  Q_OBJECT

  ManualClock clock_{QDateTime(QDate(2023, 9, 5), QTime(12, 0), Qt::UTC)};
  std::unique_ptr<ScopedClock> installed_;
  std::unique_ptr<test::SignedInUser> user_;
  std::unique_ptr<HttpBackend> backend_;

  QList<RecordRow> listed() {
    const auto answer = test::start(backend_->getUserRecords());
    if (!QTest::qWaitFor([&] { return answer->done; }, 30000) || !answer->value) return {};
    return decodeRecordList(answer->value->toUtf8()).value_or(QList<RecordRow>());
  }

private slots:
  void initTestCase() {
    user_ = std::make_unique<test::SignedInUser>();
    QVERIFY(user_->auth());
    backend_ = std::make_unique<HttpBackend>(test::referenceServiceUrl("record"), test::referenceServiceUrl("points"));
  }

  void init() { installed_ = std::make_unique<ScopedClock>(clock_); }

  void cleanup() {
    clock_.advance(1h);
    OverlayHost::instance().dismiss();
    installed_.reset();
    Session::instance().attach(std::make_unique<FirebaseIdentity>(user_->auth()));
  }

  void cleanupTestCase() { user_.reset(); }

  // Four laps typed for 200 m, then 100 m chosen: the service takes the whole grid and keeps
  // the first two laps; the hundredths text 5 is 0.05 s.
  void rowsPastTheDistanceAreAccepted() {
    DataAddPartState form(*backend_);
    form.setDistance("200m");
    type(form, 0, {"0", "31", "5"});
    type(form, 1, {"1", "05", "57"});
    type(form, 2, {"1", "40", "10"});
    type(form, 3, {"0", "1", ""});  // half typed, then left
    form.setDistance("100m");
    form.setStyle("04");
    form.setType("01");
    form.pickDate(2024, 2, 29);
    QCOMPARE(submitted(form, clock_), OverlayHost::Kind::Success);
    const QList<RecordRow> rows = listed();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].date, QStringLiteral("2024/02/29"));
    QCOMPARE(rows[0].kindCode, QStringLiteral("01"));
    QCOMPARE(rows[0].styleCode, QStringLiteral("04"));
    QCOMPARE(rows[0].distance, 100);
    QCOMPARE(rows[0].splitTimes, (QList<double>{31.05, 65.57}));
  }

  void failuresEndInTheErrorToast_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("refused: laps that run backwards") << "refused";
    QTest::newRow("service unreachable") << "unreachable";
    QTest::newRow("nobody signed in") << "signed out";
  }
  void failuresEndInTheErrorToast() {
    QFETCH(QString, failure);
    // A port that was free a moment ago: nothing answers there.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    HttpBackend unreachable(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()), QString());
    closed.close();
    const int before = listed().size();
    if (failure == "signed out") Session::instance().attach(nullptr);
    DataAddPartState form(failure == "unreachable" ? static_cast<Backend&>(unreachable) : *backend_);
    int callbacks = 0;
    form.setCallback([&callbacks] { ++callbacks; });
    form.setDistance("100m");
    type(form, 0, {"1", "05", "57"});
    type(form, 1, {failure == "refused" ? "0" : "2", "31", "05"});
    QCOMPARE(submitted(form, clock_), OverlayHost::Kind::Error);
    QCOMPARE(OverlayHost::instance().text(), QStringLiteral("Invaild number"));
    QCOMPARE(callbacks, 1);
    Session::instance().attach(std::make_unique<FirebaseIdentity>(user_->auth()));
    QCOMPARE(listed().size(), before);
  }
};

QTEST_GUILESS_MAIN(EntryServicesTest)
#include "tst_entry_services.moc"
