// The backend against the real reference record and points services and the identity
// platform's emulator (CTest fixtures): a signed-in user announces themself, adds a swim, sees
// it listed, gets its points for both genders and deletes it; refusals come back as the
// service sends them.
#include "fakes.h"
#include "http_backend.h"
#include "id_token.h"
#include "oauth.h"
#include "points_answer.h"
#include "record_list.h"
#include "running.h"

#include <mirlo/firebase/testing/auth_emulator.h>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace mirlo;
using firebase::testing::AuthEmulator;

namespace {

QString serviceUrl(const char* name) {
  QFile file(qEnvironmentVariable("MIRLO_REFERENCE_SERVICES_DIR") + u'/' + QLatin1String(name) + "-url");
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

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
  QJsonArray grid;
  for (int i = 0; i < 30; ++i) grid.append(QJsonArray::fromStringList(laps.value(i, {"", "", ""})));
  const QJsonObject body{{"date", "2023/09/05"}, {"distance", "100m"}, {"lapTime", grid},
                         {"style", "01"}, {"type", "02"}};
  return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

}  // namespace

class BackendServicesTest : public QObject {
  Q_OBJECT

  QTemporaryDir scratch_;
  std::unique_ptr<firebase::FirebaseApp> app_;
  std::unique_ptr<firebase::FirebaseAuth> auth_;
  std::unique_ptr<HttpBackend> backend_;

  // The token as the screens get it from the identity platform, freshly refreshed as for delete.
  QString token() { return result(currentIdToken(true)).value_or(QString()); }

private slots:
  void initTestCase() {
    const auto emulator = AuthEmulator::fromEnvironment();
    QVERIFY2(emulator, "no auth emulator fixture");
    QVERIFY2(!serviceUrl("record").isEmpty() && !serviceUrl("points").isEmpty(), "no reference services fixture");
    app_ = std::move(std::get<0>(firebase::testing::wait(firebase::FirebaseApp::initializeApp(AuthEmulator::options()))));
    firebase::AuthPersistence persistence{QStringLiteral("mirlo.test.records"), scratch_.filePath("identity.ini")};
    auth_ = std::move(std::get<0>(firebase::testing::wait(firebase::FirebaseAuth::create(*app_, emulator->endpoints(), persistence))));
    const QString id = AuthEmulator::uniqueId();
    auto credential = firebase::GoogleAuthProvider::credential(
        {}, AuthEmulator::fakeGoogleIdToken(id, id + QStringLiteral("@example.com")));
    QCOMPARE(firebase::testing::wait(auth_->signInWithCredential(std::move(credential))).index(), 0u);
    // The identity platform as the application reaches it.
    SignInPlatform::setAuth(auth_.get());
    backend_ = std::make_unique<HttpBackend>(serviceUrl("record"), serviceUrl("points"));
  }

  void cleanupTestCase() {
    SignInPlatform::setAuth(nullptr);
    if (auth_) firebase::testing::wait(auth_->signOut());
  }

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
    SignInPlatform::setAuth(nullptr);
    const QString refused = result(backend_->getUserRecords());
    SignInPlatform::setAuth(auth_.get());
    QVERIFY(!decodeRecordList(refused.toUtf8()));
  }
};

QTEST_GUILESS_MAIN(BackendServicesTest)
#include "tst_backend_services.moc"
