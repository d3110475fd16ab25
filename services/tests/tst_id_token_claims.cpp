// SPDX-License-Identifier: GPL-3.0-or-later
// The time claims of an ID token at the edges of the allowed clock skew, times no clock could
// show and a missing one, against a fixed "now".
#include <QtCore/QJsonObject>
#include <QtTest/QTest>

#include "id_token_claims.h"

using namespace mirlo::records;

namespace {
const QString kProject = QStringLiteral("mirlo-production");
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
const double kNowSeconds = 1'800'000'000;

QJsonObject validClaims() {
  return {{QStringLiteral("iss"), QStringLiteral("https://securetoken.google.com/") + kProject},
          {QStringLiteral("aud"), kProject},
          {QStringLiteral("sub"), QStringLiteral("ada")},
          {QStringLiteral("auth_time"), kNowSeconds - 600},
          {QStringLiteral("iat"), kNowSeconds - 600},
          {QStringLiteral("exp"), kNowSeconds + 3000}};
}
}  // namespace

class IdTokenClaimsTest : public QObject {
  Q_OBJECT

private slots:
  void timesWithinTheSkew_data() {
    QTest::addColumn<QString>("claim");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("skew");
    QTest::addColumn<bool>("accepted");
    // exp must lie after now - skew; iat and auth_time no later than now + skew.
    QTest::newRow("exp just inside the skew") << "exp" << QJsonValue(kNowSeconds - 59) << 60 << true;
    QTest::newRow("exp at the skew") << "exp" << QJsonValue(kNowSeconds - 60) << 60 << false;
    QTest::newRow("iat at the skew") << "iat" << QJsonValue(kNowSeconds + 60) << 60 << true;
    QTest::newRow("iat past the skew") << "iat" << QJsonValue(kNowSeconds + 61) << 60 << false;
    QTest::newRow("auth_time at the skew") << "auth_time" << QJsonValue(kNowSeconds + 60) << 60 << true;
    QTest::newRow("auth_time past the skew") << "auth_time" << QJsonValue(kNowSeconds + 61) << 60 << false;
    QTest::newRow("no skew: exp a second ahead") << "exp" << QJsonValue(kNowSeconds + 1) << 0 << true;
    QTest::newRow("no skew: exp now") << "exp" << QJsonValue(kNowSeconds) << 0 << false;
    QTest::newRow("no skew: iat now") << "iat" << QJsonValue(kNowSeconds) << 0 << true;
    QTest::newRow("no skew: iat a second ahead") << "iat" << QJsonValue(kNowSeconds + 1) << 0 << false;
    // Numbers no clock shows: past what a 64-bit integer holds, or before 1970.
    QTest::newRow("iat 1e300") << "iat" << QJsonValue(1e300) << 60 << false;
    QTest::newRow("iat -1e300") << "iat" << QJsonValue(-1e300) << 60 << false;
    QTest::newRow("auth_time 1e300") << "auth_time" << QJsonValue(1e300) << 60 << false;
    QTest::newRow("exp 1e300") << "exp" << QJsonValue(1e300) << 60 << false;
    QTest::newRow("exp just past 2^63") << "exp" << QJsonValue(9.3e18) << 60 << false;
    QTest::newRow("iat before 1970") << "iat" << QJsonValue(-1.0) << 60 << false;
    // Firebase always records when the user signed in.
    QTest::newRow("auth_time missing") << "auth_time" << QJsonValue(QJsonValue::Undefined) << 60 << false;
  }
  void timesWithinTheSkew() {
    QFETCH(QString, claim);
    QFETCH(QJsonValue, value);
    QFETCH(int, skew);
    QFETCH(bool, accepted);
    QJsonObject claims = validClaims();
    claims.insert(claim, value);  // Undefined removes it
    QString reason;
    const auto uid = checkIdTokenClaims(claims, kProject, kNow, std::chrono::seconds(skew), reason);
    QCOMPARE(uid.has_value(), accepted);
    if (accepted)
      QCOMPARE(*uid, QStringLiteral("ada"));
    else
      QVERIFY(reason.contains(u'(' + claim + u')'));
  }
};

QTEST_GUILESS_MAIN(IdTokenClaimsTest)
#include "tst_id_token_claims.moc"
