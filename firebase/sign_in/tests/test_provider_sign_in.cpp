// SPDX-License-Identifier: GPL-3.0-or-later
// Provider sign-in (Microsoft, LINE, Kakao) and Google's credential, end to end against the
// local OpenID provider, the provider facade (test double) and the Firebase Authentication
// emulator behind it.
#include "devstack.h"
#include "test_browser.h"

#include <mirlo/clock.h>
#include <mirlo/debug_log.h>
#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/firebase/testing/auth_emulator.h>
#include <mirlo/sign_in/google_sign_in_client.h>
#include <mirlo/sign_in/loopback_listener.h>
#include <mirlo/sign_in/provider_sign_in.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

using namespace mirlo;
using namespace mirlo::sign_in;
using namespace std::chrono_literals;
using firebase::FirebaseException;
using firebase::testing::AuthEmulator;
using firebase::testing::wait;

namespace {

// Runs whole sign-ins: ProviderSignIn opens an address in a TestBrowser, which plays the person
// and comes back to the loopback port, and FirebaseAuth then holds the user or the attempt ends in
// an error. The init slot makes a new FirebaseAuth and browser for every test and table row,
// signIn runs one attempt to its end, and cleanup signs out. Outcomes are variants, with the value
// at index 0 and the exception at index 1. The browser keeps the addresses it was given, and the
// tests read the redirect address from the last one to check that its port is closed.
bool refusesConnections(const QUrl& address) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(address.port()));
  socket.waitForConnected(2000);
  return socket.state() != QAbstractSocket::ConnectedState;
}

// Port 0 lets the system pick a free port. The probe is destroyed on return, so the number handed
// back is one that nothing was listening on a moment ago.
quint16 closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

firebase::AuthEndpoints endpointsAt(const QUrl& base) {
  return {base.resolved(QUrl(QStringLiteral("/identitytoolkit.googleapis.com/v1"))),
          base.resolved(QUrl(QStringLiteral("/securetoken.googleapis.com/v1")))};
}

// Empty for a success, so that comparing with an expected code fails as a normal check instead of
// throwing from std::get.
template <typename T>
QString errorCode(const firebase::testing::Outcome<T>& outcome) {
  return outcome.index() == 1 ? std::get<1>(outcome).code() : QString();
}
template <typename T>
QString errorMessage(const firebase::testing::Outcome<T>& outcome) {
  return outcome.index() == 1 ? std::get<1>(outcome).message() : QString();
}
}  // namespace

class TestProviderSignIn : public QObject {
  Q_OBJECT

private:
  const QUrl facade_ = devstackUrl("MIRLO_FACADE_URL_FILE");
  const QUrl issuer_ = devstackUrl("MIRLO_OIDC_URL_FILE");
  QTemporaryDir scratch_;
  // The random part keeps this run's keychain entries apart from those of any other run.
  const QString keychainService_ =
      QStringLiteral("mirlo.firebase.test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Members are destroyed in reverse order, so auth_ goes before the app it was created from, and
  // capture_ goes before the log_ its callback appends to.
  std::unique_ptr<firebase::FirebaseApp> app_;
  std::unique_ptr<firebase::FirebaseAuth> auth_;
  std::unique_ptr<TestBrowser> browser_;
  QStringList log_;
  std::unique_ptr<DebugLogCapture> capture_;

  // Returns null when creation fails, which callers have to check. Each FirebaseAuth of the run
  // gets the same keychain service and identity.ini, so a user left signed in could carry over
  // into the next test; cleanup signs out for that reason.
  std::unique_ptr<firebase::FirebaseAuth> makeAuth(const QUrl& base) {
    const firebase::AuthPersistence persistence{keychainService_,
                                                scratch_.filePath(QStringLiteral("identity.ini"))};
    auto made = wait(firebase::FirebaseAuth::create(*app_, endpointsAt(base), persistence));
    return made.index() == 0 ? std::move(std::get<0>(made)) : nullptr;
  }

  firebase::testing::Outcome<firebase::UserCredential> signIn(const QString& providerId) {
    ProviderSignIn providers(*auth_, browser_->launcher());
    OAuthProvider provider{providerId, {}, {}};
    auto outcome = wait(providers.signInWithProvider(std::move(provider)));
    // The outcome can be there before the browser has finished with its last page; the checks on
    // lastPage and opened need it settled.
    browser_->waitUntilIdle();
    return outcome;
  }

  QUrl lastRedirect() const {
    return QUrl(QUrlQuery(browser_->opened.last())
                    .queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
  }

private slots:
  void initTestCase() {
    // A failure here makes QTest skip all the tests, rather than let each one fail on an empty
    // address.
    QVERIFY2(!facade_.isEmpty() && !issuer_.isEmpty(),
             "the provider_facade fixture is not running");
    auto app = wait(firebase::FirebaseApp::initializeApp(AuthEmulator::options()));
    QCOMPARE(app.index(), 0u);
    app_ = std::move(std::get<0>(app));
  }

  void init() {
    auth_ = makeAuth(facade_);
    QVERIFY(auth_);
    browser_ = std::make_unique<TestBrowser>();
    log_.clear();
    // Starts after makeAuth and after the log is cleared, so log_ holds only what the test itself
    // causes.
    capture_ =
        std::make_unique<DebugLogCapture>([this](const QString& line) { log_.append(line); });
  }

  void cleanup() {
    // Ends the capture first, so that nothing the sign-out writes is appended to log_. The null
    // check below covers a test whose own makeAuth failed, as can happen in identityPlatformDown.
    capture_.reset();
    if (auth_) wait(auth_->signOut());
    auth_.reset();
  }

  void signsInWithEachProvider_data() {
    QTest::addColumn<QString>("providerId");
    QTest::newRow("Microsoft") << "microsoft.com";
    QTest::newRow("LINE") << "oidc.line";
    QTest::newRow("Kakao") << "oidc.kakao";
  }
  void signsInWithEachProvider() {
    QFETCH(QString, providerId);
    const auto outcome = signIn(providerId);
    QVERIFY2(outcome.index() == 0, qPrintable(errorMessage(outcome)));
    QVERIFY(auth_->currentUser());
    QCOMPARE(std::get<0>(outcome).providerId, providerId);
    // One sign-in opens the browser exactly once, and at the provider's host.
    QCOMPARE(browser_->opened.size(), 1);
    QCOMPARE(browser_->opened.first().host(), issuer_.host());
    QCOMPARE(lastRedirect().host(), QStringLiteral("127.0.0.1"));
    QVERIFY(browser_->lastPage.contains(QStringLiteral("close this window")));
    QVERIFY(refusesConnections(lastRedirect()));
    // A sign-in that succeeds leaves no line in the debug log.
    QVERIFY(log_.isEmpty());
  }

  void failures_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("person refuses at the provider") << 0 << "PROVIDER_ERROR"
                                                    << "access_denied";
    QTest::newRow("garbage code, refused by the platform") << 1 << "INVALID_IDP_RESPONSE"
                                                           << "refused";
    QTest::newRow("no browser") << 2 << "WEB_CONTEXT_UNAVAILABLE"
                                << "browser could not be opened";
  }
  void failures() {
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(QString, messagePart);
    // The table's kinds are TestBrowser::BadAnswer in order.
    browser_->answerBadly(static_cast<TestBrowser::BadAnswer>(kind));
    const auto outcome = signIn(QStringLiteral("microsoft.com"));
    QCOMPARE(errorCode(outcome), code);
    QVERIFY2(errorMessage(outcome).contains(messagePart), qPrintable(errorMessage(outcome)));
    QVERIFY(!auth_->currentUser());
    // Holds for the "no browser" row too: the browser records the address even when it reports
    // that it could not be opened, so lastRedirect has one to read.
    QVERIFY(refusesConnections(lastRedirect()));
  }

  void aProviderThePlatformDoesNotOfferIsRefused() {
    const auto outcome = signIn(QStringLiteral("oidc.unknown"));
    QVERIFY(outcome.index() == 1);
    // The refusal comes before any address is opened, so there is no redirect port to check here.
    QVERIFY(browser_->opened.isEmpty());
    QVERIFY(!auth_->currentUser());
  }

  void browserThatNeverComesBackEndsAfterSixtySeconds() {
    ManualClock clock;
    ScopedClock scoped(clock);
    browser_->behaviour = TestBrowser::Behaviour::NeverReturn;
    ProviderSignIn providers(*auth_, browser_->launcher());
    OAuthProvider provider{QStringLiteral("oidc.kakao"), {}, {}};
    // The signIn helper would block until the attempt ended; here the task has to stay pending
    // while the clock is moved.
    auto attempt =
        firebase::testing::detail::capture(providers.signInWithProvider(std::move(provider)));
    // Time that passes before the browser is asked to open might not count towards the limit, so
    // the clock stays still until then.
    QVERIFY(spinUntil([&] { return !browser_->opened.isEmpty(); }));
    clock.advance(59s);
    QCoreApplication::processEvents();
    QVERIFY(!attempt.isReady());
    clock.advance(1s);
    const auto outcome = QCoro::waitFor(std::move(attempt));
    QCOMPARE(errorCode(outcome), QStringLiteral("WEB_CONTEXT_TIMEOUT"));
    // The listener's message reaches the caller word for word; test_loopback_listener.cpp expects
    // the same text.
    QCOMPARE(errorMessage(outcome),
             QStringLiteral("No answer from the browser within 60 seconds."));
    QVERIFY(refusesConnections(lastRedirect()));
    QVERIFY(!auth_->currentUser());
  }

  void identityPlatformDown() {
    // Replaces the FirebaseAuth that init made. Creating one succeeds although nothing answers at
    // its address; the failure shows up only at sign-in, before the browser is opened.
    auth_ = makeAuth(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
    QVERIFY(auth_);
    const auto outcome = signIn(QStringLiteral("oidc.line"));
    QCOMPARE(errorCode(outcome), QString::fromLatin1(firebase::errors::kNetworkRequestFailed));
    QVERIFY(browser_->opened.isEmpty());
  }

  // The emulator takes the local OpenID provider's RS256 ID token as a Google credential, and
  // refuses a credential without tokens (a cancelled Google sign-in).
  void googleCredentialFromTheLocalProvider() {
    const QString clientId = QString::fromUtf8(qgetenv("MIRLO_GOOGLE_CLIENT_ID"));
    auto storage = std::make_shared<GoogleTokenStorage>(
        clientId, QStringLiteral("mirlo.google-sign-in.test-") + QUuid::createUuid().toString());
    GoogleSignInClient google(clientId, storage, browser_->launcher(),
                              {issuer_.resolved(QUrl(QStringLiteral("/auth"))),
                               issuer_.resolved(QUrl(QStringLiteral("/token"))),
                               {}});
    const GoogleSignInResult result = QCoro::waitFor(google.signIn());
    QVERIFY2(result.account, qPrintable(result.error));
    // Cleared straight after the sign-in, so that a later check that fails leaves no tokens in the
    // keychain. The account in result still has its own.
    QCOMPARE(QCoro::waitFor(storage->clear()), std::nullopt);

    const GoogleSignInAuthentication tokens = result.account->authentication();
    auto credential = firebase::GoogleAuthProvider::credential(tokens.accessToken, tokens.idToken);
    const auto signedIn = wait(auth_->signInWithCredential(std::move(credential)));
    QVERIFY2(signedIn.index() == 0, qPrintable(errorMessage(signedIn)));
    QCOMPARE(auth_->currentUser()->email(), QStringLiteral("swimmer@example.com"));
    // Without this sign-out the last check would find the first user and could not show that the
    // empty credential signed nobody in.
    wait(auth_->signOut());

    auto empty = firebase::GoogleAuthProvider::credential({}, {});
    const auto refused = wait(auth_->signInWithCredential(std::move(empty)));
    QVERIFY(refused.index() == 1);
    QVERIFY(!auth_->currentUser());
  }
};

QTEST_GUILESS_MAIN(TestProviderSignIn)
#include "test_provider_sign_in.moc"
