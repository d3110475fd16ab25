// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up registration and sign-out of the desktop Google sign-in client, against the real
// keychain of the test session.
#include <mirlo/sign_in/google_sign_in.h>
#include <mirlo/sign_in/google_sign_in_registration.h>

#include <QtCore/QUuid>
#include <QtTest/QTest>

#include <qcoro/qcorotask.h>

using namespace mirlo;
using namespace mirlo::sign_in;

namespace {
GoogleTokenData someTokens(const QString& who) {
  return {QStringLiteral("access-") + who,
          QStringLiteral("id-") + who,
          QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC),
          {QStringLiteral("openid"), QStringLiteral("email")},
          {who, who + QStringLiteral("@example.com"), QStringLiteral("Name ") + who, {}}};
}
}  // namespace

class TestRegistration : public QObject {
  Q_OBJECT

private:
  // A keychain service of this run only, so that runs side by side never meet.
  const QString service_ = QStringLiteral("mirlo.google-sign-in.test-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Both IDs are used with the same service name, so only the client ID tells their entries apart.
  const QString clientId_ = QStringLiteral("111111111111-aaaa.apps.googleusercontent.com");
  const QString otherClientId_ = QStringLiteral("222222222222-bbbb.apps.googleusercontent.com");
  QList<QUrl> launched_;

  // Callers use the returned object as a temporary, with waitFor in the same expression. That
  // keeps it alive until its task has finished; a task kept for later would outlive it.
  GoogleTokenStorage storage(const QString& clientId) const {
    return GoogleTokenStorage(clientId, service_);
  }

  // Any status other than Ok gives an empty array, so a missing token and a failed read look alike
  // to the caller.
  QByteArray refreshToken(const QString& clientId) const {
    const auto read = QCoro::waitFor(storage(clientId).readRefreshToken());
    return read.status == SecretStore::Status::Ok ? read.secret : QByteArray();
  }

  void registerNow() {
    // The launcher notes the address and returns false, so no browser opens and a sign-in through
    // this client ends with an error.
    GoogleSignInRegistration registration{clientId_, presentWith([this](const QUrl& url) {
                                            launched_.append(url);
                                            return false;
                                          }),
                                          GoogleOAuthEndpoints::fromBuildConfig(), service_};
    QCoro::waitFor(registerGoogleSignIn(std::move(registration)));
  }

private slots:
  void init() {
    for (const QString& id : {clientId_, otherClientId_}) {
      // clear returns an error or nothing. It has to succeed on empty storage too, since this runs
      // before the first test has saved anything.
      QVERIFY(!QCoro::waitFor(storage(id).clear()));
    }
    // A client registered by an earlier test would otherwise go on serving every GoogleSignIn
    // handle.
    GoogleSignInPlatform::setInstance(nullptr);
  }

  // The init slot cleans up before a test, not after it, so the last test's entries are removed
  // here.
  void cleanupTestCase() {
    for (const QString& id : {clientId_, otherClientId_}) QCoro::waitFor(storage(id).clear());
  }

  void storedTokensComeBackAsTheyWereSaved() {
    const GoogleTokenData tokens = someTokens(QStringLiteral("a"));
    QVERIFY(!QCoro::waitFor(storage(clientId_).save(tokens, QStringLiteral("refresh-a"))));
    const auto loaded = QCoro::waitFor(storage(clientId_).load());
    QVERIFY(loaded.error.isEmpty());
    QVERIFY(loaded.tokens.has_value());
    QCOMPARE(*loaded.tokens, tokens);
    // The refresh token is handed to save beside the token set, and is read back by a call of its
    // own.
    QCOMPARE(refreshToken(clientId_), QByteArray("refresh-a"));
  }

  // Two sign-ins, or a sign-out during a sign-in's save, end as if one had run after the other:
  // never a mixed set of tokens, never tokens left after the sign-out.
  void overlappingOperationsRunOneAfterAnother_data() {
    // The flag gives the expected end as well: the operation started second wins, so tokens remain
    // only when the sign-out came first.
    QTest::addColumn<bool>("signOutFirst");
    QTest::newRow("sign-out during a save") << false;
    QTest::newRow("save during a sign-out") << true;
  }
  void overlappingOperationsRunOneAfterAnother() {
    QFETCH(bool, signOutFirst);
    // One object serves both operations; the storage helper would give each its own, and the test
    // is about two calls on the same one.
    const GoogleTokenStorage shared(clientId_, service_);
    const GoogleTokenData tokens = someTokens(QStringLiteral("a"));
    const QString refresh = QStringLiteral("refresh-a");
    // Both are under way before either has written anything.
    auto first = signOutFirst ? shared.clear() : shared.save(tokens, refresh);
    auto second = signOutFirst ? shared.save(tokens, refresh) : shared.clear();
    QCOMPARE(QCoro::waitFor(std::move(first)), std::nullopt);
    QCOMPARE(QCoro::waitFor(std::move(second)), std::nullopt);

    const auto loaded = QCoro::waitFor(shared.load());
    // Save then clear leaves no tokens and an empty refresh token; clear then save leaves the set
    // "a" with refresh-a. Any other pairing would be a mix of the two.
    QCOMPARE(loaded.tokens.has_value(), signOutFirst);
    if (signOutFirst) QCOMPARE(*loaded.tokens, tokens);
    QCOMPARE(refreshToken(clientId_), signOutFirst ? refresh.toUtf8() : QByteArray());
  }

  void registrationRemovesOnlyThisClientsRefreshToken_data() {
    QTest::addColumn<bool>("refreshTokenStored");
    QTest::newRow("refresh token stored") << true;
    QTest::newRow("no refresh token stored") << false;
  }
  void registrationRemovesOnlyThisClientsRefreshToken() {
    QFETCH(bool, refreshTokenStored);
    const GoogleTokenData ours = someTokens(QStringLiteral("ours"));
    const GoogleTokenData theirs = someTokens(QStringLiteral("theirs"));
    // An empty string stands for no refresh token. That row shows that registration also works
    // when there is nothing to remove.
    QVERIFY(!QCoro::waitFor(storage(clientId_).save(
        ours, refreshTokenStored ? QStringLiteral("refresh-ours") : QString())));
    QVERIFY(
        !QCoro::waitFor(storage(otherClientId_).save(theirs, QStringLiteral("refresh-theirs"))));

    registerNow();

    QVERIFY(refreshToken(clientId_).isEmpty());
    // Registration drops the refresh token but keeps the rest of this client's tokens.
    QCOMPARE(*QCoro::waitFor(storage(clientId_).load()).tokens, ours);
    QCOMPARE(refreshToken(otherClientId_), QByteArray("refresh-theirs"));
    QCOMPARE(*QCoro::waitFor(storage(otherClientId_).load()).tokens, theirs);
    QVERIFY(GoogleSignInPlatform::instance());
    QCOMPARE(GoogleSignInPlatform::instance()->clientId(), clientId_);
  }

  void signOutEmptiesTokenStorage() {
    // Has to come before the save: registration removes a stored refresh token by itself, and the
    // check after the sign-out would then prove nothing.
    registerNow();
    QVERIFY(!QCoro::waitFor(storage(clientId_).save(someTokens(QStringLiteral("ours")),
                                                    QStringLiteral("refresh-ours"))));
    QVERIFY(!QCoro::waitFor(
        storage(otherClientId_)
            .save(someTokens(QStringLiteral("theirs")), QStringLiteral("refresh-theirs"))));

    QCOMPARE(QCoro::waitFor(GoogleSignIn().signOut()), std::nullopt);

    QVERIFY(!QCoro::waitFor(storage(clientId_).load()).tokens);
    QVERIFY(refreshToken(clientId_).isEmpty());
    // Another client ID's tokens are not this client's to remove.
    QVERIFY(QCoro::waitFor(storage(otherClientId_).load()).tokens);
  }

  void theRegisteredClientHandsTheAddressToTheLauncher() {
    registerNow();
    // The list is shared by all tests, so it is emptied for the count of 1 below to mean this
    // attempt alone.
    launched_.clear();
    const GoogleSignInResult result = QCoro::waitFor(GoogleSignIn().signIn());
    QVERIFY(!result.account);
    QCOMPARE(result.error, QStringLiteral("The browser could not be opened for Google sign-in."));
    QCOMPARE(launched_.size(), 1);
    // The query differs with the request, so the endpoint is compared without it and the client ID
    // is then looked for in the query.
    QCOMPARE(launched_.first().adjusted(QUrl::RemoveQuery),
             GoogleOAuthEndpoints::fromBuildConfig().authorizationEndpoint);
    QVERIFY(launched_.first().query().contains(QUrl::toPercentEncoding(clientId_)));
  }

  // Relies on init having removed the platform. The sign-in reports the problem in its result,
  // while signOut returns it as an error value.
  void handleWithoutRegistrationFails() {
    const GoogleSignInResult result = QCoro::waitFor(GoogleSignIn().signIn());
    QVERIFY(!result.account);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(QCoro::waitFor(GoogleSignIn().signOut()).has_value());
  }
};

QTEST_GUILESS_MAIN(TestRegistration)
#include "test_registration.moc"
