// SPDX-License-Identifier: GPL-3.0-or-later
// The session follows the identity platform it is given: what it says about the user, when it
// announces a change, the token it hands out and the sign-out, with a stand-in and with the real
// Firebase client against the auth emulator.
#include "fakes.h"

#include "platform/platform_services.h"
#include "session/firebase_identity.h"
#include "session/session.h"

#include <mirlo/firebase/firebase_app.h>
#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/firebase/testing/auth_emulator.h>
#include <mirlo/sign_in/google_sign_in.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace mirlo;
using firebase::testing::AuthEmulator;

class SessionTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    Session::instance().attach(nullptr);
    sign_in::GoogleSignInPlatform::setInstance(nullptr);
    PlatformServices::reset();
  }

  // Announced once per actual change, also when the identity platform itself is swapped.
  void announcesEachChangeOnce() {
    Session& session = Session::instance();
    QSignalSpy changes(&session, &Session::signedInChanged);
    QVERIFY(!session.signedIn());
    test::StandInIdentity& identity = test::StandInIdentity::attach(false);
    QCOMPARE(changes.count(), 0);
    identity.setSignedIn(true);
    identity.setSignedIn(true);
    QVERIFY(session.signedIn());
    QCOMPARE(changes.count(), 1);
    test::StandInIdentity::attach(true);  // another platform with a user: no change
    QCOMPARE(changes.count(), 1);
    session.attach(nullptr);
    QVERIFY(!session.signedIn());
    QCOMPARE(changes.count(), 2);
  }

  void tokensAndSignOutWithoutAPlatform() {
    Session& session = Session::instance();
    QCOMPARE(QCoro::waitFor(session.idToken(false)), std::nullopt);
    QCoro::waitFor(session.signOut());
    QCOMPARE(session.identity(), nullptr);
  }

  // The one sign-out leaves nothing of the user: not in the identity platform, not in the Google
  // client's storage (the real keychain of the test session), not in the key-value store.
  void signOutLeavesNothing() {
    test::StandInIdentity& identity = test::StandInIdentity::attach(true);
    auto store = std::make_shared<test::FakeKeyValueStore>();
    store->values.insert(QStringLiteral("consent"), true);
    PlatformServices::setKeyValueStore(store);
    const QString clientId = QStringLiteral("333333333333-cccc.apps.googleusercontent.com");
    auto tokens = std::make_shared<sign_in::GoogleTokenStorage>(
        clientId, QStringLiteral("mirlo.session.test-") + QUuid::createUuid().toString());
    const sign_in::GoogleTokenData saved{QStringLiteral("access"), QStringLiteral("id"),
                                        QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC), {}, {}};
    QCOMPARE(QCoro::waitFor(tokens->save(saved, QStringLiteral("refresh"))), std::nullopt);
    sign_in::GoogleSignInPlatform::setInstance(std::make_unique<sign_in::GoogleSignInClient>(
        clientId, tokens, sign_in::BrowserPresenter(), sign_in::GoogleOAuthEndpoints()));

    QCoro::waitFor(Session::instance().signOut());
    QVERIFY(!identity.hasUser());
    QVERIFY(!QCoro::waitFor(tokens->load()).tokens);
    QCOMPARE(QCoro::waitFor(tokens->readRefreshToken()).status, SecretStore::Status::NotFound);
    QVERIFY(store->values.isEmpty());
  }

  // The real client: a sign-in and a sign-out reach the session through the client's own
  // announcements, and its token is the one the screens get.
  void followsTheFirebaseClient() {
    const auto emulator = AuthEmulator::fromEnvironment();
    QVERIFY2(emulator, "no auth emulator fixture");
    QTemporaryDir scratch;
    auto app = std::get<0>(firebase::testing::wait(
        firebase::FirebaseApp::initializeApp(AuthEmulator::options(), "session-test")));
    firebase::AuthPersistence persistence{QStringLiteral("mirlo.test.session"),
                                          scratch.filePath("identity.ini")};
    auto auth = std::get<0>(firebase::testing::wait(
        firebase::FirebaseAuth::create(*app, emulator->endpoints(), persistence)));
    Session& session = Session::instance();
    session.attach(std::make_unique<FirebaseIdentity>(auth.get()));
    QSignalSpy changes(&session, &Session::signedInChanged);

    // A sign-in through the session's identity platform lands in the client.
    const QString id = AuthEmulator::uniqueId();
    QCoro::waitFor(session.identity()->signInWithGoogle(
        {}, AuthEmulator::fakeGoogleIdToken(id, id + "@example.com")));
    QVERIFY(auth->currentUser());
    QVERIFY(session.signedIn());
    QCOMPARE(changes.count(), 1);
    const std::optional<QString> token = QCoro::waitFor(session.idToken(true));
    QVERIFY(token && !token->isEmpty());

    QCoro::waitFor(session.signOut());
    QVERIFY(!session.signedIn());
    QVERIFY(!auth->currentUser());
    QCOMPARE(changes.count(), 2);
    QCOMPARE(QCoro::waitFor(session.idToken(false)), std::nullopt);
    session.attach(nullptr);
  }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
