// SPDX-License-Identifier: GPL-3.0-or-later
// The backend against the real reference record and points services and the identity
// platform's emulator (CTest fixtures): a signed-in user announces themself, adds a swim, sees
// it listed, gets its points for both genders and deletes it; refusals come back as the
// service sends them.
#include "entry/add_body.h"
#include "fakes.h"
#include "records/http_backend.h"
#include "session/firebase_identity.h"
#include "session/session.h"
#include "records/points_answer.h"
#include "records/record_list.h"
#include "reference_stack.h"
#include "running.h"

#include <QtTest/QtTest>

using namespace mirlo;

namespace {

template <typename T>
T result(QCoro::Task<T> task) {
  const auto running = test::start(std::move(task));
  if (!QTest::qWaitFor([&] { return running->done; }, 30000) || running->error) {
    QTest::qFail("the request failed", __FILE__, __LINE__);
    return T{};
  }
  return *running->value;
}

// The add body as the entry form writes it: 30 lap rows, the unused ones empty.
QString addBody(const QList<QStringList>& laps) {
  RecordEntry entry{"01", "02", "100m", QDate(2023, 9, 5), {}};
  for (qsizetype lap = 0; lap < laps.size(); ++lap)
    entry.lapGrid[lap] = {laps[lap][0], laps[lap][1], laps[lap][2]};
  return encodeAddBody(entry);
}

}  // namespace

class BackendServicesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::SignedInUser> user_;
  std::unique_ptr<HttpBackend> backend_;

  // The token as the screens get it from the identity platform, freshly refreshed as for delete.
  QString token() { return result(Session::instance().idToken(true)).value_or(QString()); }

private slots:
  void initTestCase() {
    user_ = std::make_unique<test::SignedInUser>();
    QVERIFY(user_->auth());
    backend_ = std::make_unique<HttpBackend>(test::referenceServiceUrl("record"), test::referenceServiceUrl("points"));
  }

  void cleanupTestCase() { user_.reset(); }

  void addListPointsDelete() {
    QVERIFY(result(backend_->newUser(token())).contains("Success"));
    QCOMPARE(decodeRecordList(result(backend_->getUserRecords()).toUtf8())->size(), 0);

    test::LogLines log;
    QCOMPARE(result(backend_->postUserRecords(token(), addBody({{"0", "31", "05"}, {"1", "05", "57"}}))),
             std::optional<QString>("Success"));
    QCOMPARE(log.lines.size(), 2);
    QVERIFY2(log.lines[0].startsWith('{') && log.lines[0].contains("Content-Type: application/json"),
             qPrintable(log.lines[0]));

    const auto rows = decodeRecordList(result(backend_->getUserRecords()).toUtf8());
    QVERIFY(rows && rows->size() == 1);
    const RecordRow swim = rows->first();
    QCOMPARE(swim.date, QStringLiteral("2023/09/05"));
    QCOMPARE(swim.kindCode, QStringLiteral("02"));
    QCOMPARE(swim.styleCode, QStringLiteral("01"));
    QCOMPARE(swim.distance, 100);
    QCOMPARE(swim.splitTimes, (QList<double>{31.05, 65.57}));

    const QStringList points = result(backend_->getFinaPoint(swim.styleCode, swim.distance, swim.finalTime()));
    QCOMPARE(points.size(), 2);
    const int male = decodePointsAnswer(points[0].toUtf8()).value_or("").toInt();
    const int female = decodePointsAnswer(points[1].toUtf8()).value_or("").toInt();
    // The same time is worth more against the slower female base time.
    QVERIFY2(male > 0 && female > male, qPrintable(points.join(" / ")));

    QCOMPARE(result(backend_->deleteUserRecord(token(), swim.recordId)), std::optional<QString>("Success"));
    QCOMPARE(decodeRecordList(result(backend_->getUserRecords()).toUtf8())->size(), 0);
    // A second delete of the same swim is refused.
    QCOMPARE(result(backend_->deleteUserRecord(token(), swim.recordId)), std::nullopt);
  }

  void refusals() {
    QCOMPARE(result(backend_->postUserRecords("not-a-token", addBody({{"1", "05", "57"}}))), std::nullopt);
    QCOMPARE(result(backend_->postUserRecords(token(), "{\"date\":\"2023/09/05\"}")), std::nullopt);
    // Nobody signed in: "null" is sent and the service's refusal is no list answer.
    Session::instance().attach(nullptr);
    const QString refused = result(backend_->getUserRecords());
    Session::instance().attach(std::make_unique<FirebaseIdentity>(user_->auth()));
    QVERIFY(!decodeRecordList(refused.toUtf8()));
  }
};

QTEST_GUILESS_MAIN(BackendServicesTest)
#include "tst_backend_services.moc"
