// SPDX-License-Identifier: GPL-3.0-or-later
// The identity platform client against the real Firebase Authentication emulator and the real
// keychain of the test session.
#include <mirlo/clock.h>
#include <mirlo/debug_log.h>
#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/firebase/testing/auth_emulator.h>
#include <mirlo/secret_store.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerResponse>
#include <QtNetwork/QTcpServer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace mirlo::firebase;
using mirlo::firebase::testing::AuthEmulator;
using mirlo::firebase::testing::wait;

namespace {

// Drives sign-in, token refresh, storage and sign-out from end to end. initTestCase finds the
// emulator, makes the one shared app and starts the log capture; init then gives every test
// function and data row fresh storage. makeAuth opens a client on that storage, so destroying one
// client and making another plays the part of a new run. Local servers take the place of one
// endpoint where a test needs a particular answer, and a manual clock replaces long waits. wait()
// turns a call into an outcome: index 0 holds the value, index 1 the exception that errorOf reads.
template <typename T>
const FirebaseException& errorOf(const testing::Outcome<T>& outcome) {
  static const FirebaseException none(QStringLiteral("NONE"), QStringLiteral("no error"));
  // After a success the caller sees the code "NONE", so a comparison fails with a readable value
  // where std::get would throw. The reference points into the outcome, which must outlive it.
  return outcome.index() == 1 ? std::get<1>(outcome) : none;
}

// A port with nothing listening: requests to it fail as a network would.
quint16 closedPort() {
  QTcpServer probe;
  // Port 0 lets the system choose a free port; probe stops listening when it goes out of scope,
  // and just the number is returned.
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// Runs task to its end in the background, leaving its outcome in *into.
QCoro::Task<> keep(QCoro::Task<QString> task, std::optional<testing::Outcome<QString>>* into) {
  *into = co_await testing::detail::capture(std::move(task));
}

}  // namespace

// The emulator and its accounts live on through the whole run, so each test signs in under a fresh
// uniqueId instead of counting on an empty user list.
class FirebaseAuthTest : public QObject {
  Q_OBJECT

private:
  std::optional<AuthEmulator> emulator_;
  std::unique_ptr<FirebaseApp> app_;
  QTemporaryDir scratch_;
  QString keychainService_;
  QString entry_;
  QStringList logLines_;
  std::optional<mirlo::DebugLogCapture> capture_;

  // Built anew on each call because init changes the service name. The profile path stays the
  // same, which is why init deletes that file.
  AuthPersistence persistence() const {
    return {keychainService_, scratch_.filePath(QStringLiteral("identity.ini"))};
  }

  // Gives null when creation fails, so callers check the pointer before using it. Without an
  // argument both services are the emulator's.
  std::unique_ptr<FirebaseAuth> makeAuth(std::optional<AuthEndpoints> endpoints = std::nullopt) {
    auto made = wait(FirebaseAuth::create(*app_, endpoints.value_or(emulator_->endpoints()),
                                          persistence()));
    if (made.index() != 0) return nullptr;
    return std::move(std::get<0>(made));
  }

  // Signs a new Google user in; returns their id_token as the emulator took it.
  QString signInNewGoogleUser(FirebaseAuth& auth, QString* uid = nullptr) {
    const QString id = AuthEmulator::uniqueId();
    const QString idToken = AuthEmulator::fakeGoogleIdToken(
        id, QStringLiteral("%1@example.com").arg(id), true, QStringLiteral("Swimmer"));
    auto signedIn = wait(auth.signInWithCredential(GoogleAuthProvider::credential({}, idToken)));
    // QVERIFY returns without a value and cannot be used in a function that returns a string;
    // failure is an empty string here, which callers check.
    if (signedIn.index() != 0) {
      qWarning("sign-in failed: %s", errorOf(signedIn).what());
      return {};
    }
    if (uid) *uid = std::get<0>(signedIn).user->uid();
    return idToken;
  }

  // Asks the keychain through a separate SecretStore, so the answer shows what was stored and not
  // what the client remembers.
  mirlo::SecretStore::Status keychainStatus() {
    mirlo::SecretStore store(keychainService_);
    auto read = QCoro::waitFor(store.read(entry_));
    return read.status;
  }

  // Empty when no profile is kept. QSettings objects on the same file share their state within a
  // process, so a change by the client shows here even before it reaches the disk.
  QString keptUid() const {
    return QSettings(persistence().profileFile, QSettings::IniFormat).value(entry_ + QStringLiteral("/uid")).toString();
  }

  // Stricter than keptUid: keys left under the entry count as a kept profile even when the uid is
  // gone.
  bool profileKept() const {
    QSettings settings(persistence().profileFile, QSettings::IniFormat);
    return settings.childGroups().contains(entry_) ||
           !settings.value(entry_ + QStringLiteral("/uid")).toString().isEmpty();
  }

private slots:
  void initTestCase() {
    emulator_ = AuthEmulator::fromEnvironment();
    QVERIFY2(emulator_, "MIRLO_AUTH_EMULATOR_PORT_FILE does not name the emulator's port");
    QVERIFY(scratch_.isValid());
    auto app = wait(FirebaseApp::initializeApp(AuthEmulator::options()));
    QCOMPARE(app.index(), 0u);
    app_ = std::move(std::get<0>(app));
    // Has to equal the entry name the client uses, or the storage checks would look in the wrong
    // place. Here it is "authUser:emulator-api-key:[DEFAULT]".
    entry_ = QStringLiteral("authUser:%1:[DEFAULT]").arg(AuthEmulator::options().apiKey);
    // Lines pile up over all test functions, so a test that checks logLines_ clears it first.
    capture_.emplace([this](const QString& line) { logLines_ << line; });
  }

  void init() {
    // A keychain service of this test function alone: nothing is carried over between them.
    keychainService_ = QStringLiteral("mirlo.firebase.test.") + AuthEmulator::uniqueId();
    QFile::remove(persistence().profileFile);
  }

  void signInWithGoogleCredentialSetsTheCurrentUser() {
    auto auth = makeAuth();
    QVERIFY(auth);
    QCOMPARE(auth->currentUser(), nullptr);
    // Connected after creation and before the sign-in, so the count of 1 below belongs to the
    // sign-in alone.
    QSignalSpy changed(auth.get(), &FirebaseAuth::currentUserChanged);
    logLines_.clear();

    const QString id = AuthEmulator::uniqueId();
    const QString email = QStringLiteral("%1@example.com").arg(id);
    auto signedIn = wait(auth->signInWithCredential(GoogleAuthProvider::credential(
        {}, AuthEmulator::fakeGoogleIdToken(id, email, true, QStringLiteral("Ana Nadadora")))));
    QVERIFY2(signedIn.index() == 0, errorOf(signedIn).what());

    const UserCredential& credential = std::get<0>(signedIn);
    User* user = auth->currentUser();
    QVERIFY(user);
    QCOMPARE(credential.user, user);
    QVERIFY(credential.isNewUser);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(user->email(), email);
    QCOMPARE(user->displayName(), QStringLiteral("Ana Nadadora"));
    QCOMPARE(user->providerId(), QStringLiteral("google.com"));
    QVERIFY(!user->uid().isEmpty());

    // The result is parsed by IdTokenResult::fromToken, so this also checks that the emulator's
    // token has three parts and valid exp and iat claims.
    auto result = wait(user->getIdTokenResult());
    QVERIFY2(result.index() == 0, errorOf(result).what());
    const IdTokenResult& token = std::get<0>(result);
    QCOMPARE(token.signInProvider, QStringLiteral("google.com"));
    QCOMPARE(token.claims.value(QStringLiteral("email")).toString(), email);
    QCOMPARE(token.claims.value(QStringLiteral("user_id")).toString(), user->uid());
    // The token lives for one hour; the cache test below counts from the same 3600 s.
    QCOMPARE(token.issuedAtTime.secsTo(token.expirationTime), 3600);
    QVERIFY(token.authTime.isValid());

    // Kept for the next run: the token in the keychain, the profile beside it.
    QCOMPARE(keychainStatus(), mirlo::SecretStore::Status::Ok);
    QVERIFY(profileKept());
    QCOMPARE(logLines_, QStringList());  // a successful sign-in says nothing
  }

  void signedInUserIsKeptAcrossRuns() {
    QString uid;
    {
      // The inner scope destroys the first client before the next one reads the storage, as the
      // end of a run would.
      auto first = makeAuth();
      QVERIFY(first);
      QVERIFY(!signInNewGoogleUser(*first, &uid).isEmpty());
    }
    // Bringing the user back needs no network: with the platform out of reach the user is
    // there, a token cannot be had, and the user stays signed in.
    AuthEndpoints unreachable = emulator_->endpoints();
    // Just the token service is moved to a closed port, because a refresh is the request this part
    // of the test provokes.
    unreachable.secureToken = QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort()));
    auto offline = makeAuth(unreachable);
    QVERIFY(offline && offline->currentUser());
    QCOMPARE(offline->currentUser()->uid(), uid);
    // Storage holds a profile and a refresh token but no ID token, so even an unforced call has to
    // ask the token service.
    auto noToken = wait(offline->currentUser()->getIdToken());
    QCOMPARE(errorOf(noToken).code(), QStringLiteral("NETWORK_REQUEST_FAILED"));
    // A network failure tells nothing about the account, so it must not end the sign-in.
    QVERIFY(offline->currentUser());
    offline.reset();

    auto next = makeAuth();
    QVERIFY(next);
    User* user = next->currentUser();
    QVERIFY(user);
    QCOMPARE(user->uid(), uid);
    QCOMPARE(user->providerId(), QStringLiteral("google.com"));
    QCOMPARE(user->displayName(), QStringLiteral("Swimmer"));
    // The kept refresh token still works: the first ID token comes from the emulator.
    auto result = wait(user->getIdTokenResult());
    QVERIFY2(result.index() == 0, errorOf(result).what());
    QCOMPARE(std::get<0>(result).claims.value(QStringLiteral("user_id")).toString(), uid);
  }

  // The first user's profile is gone before the second user's token is written, and the
  // second's profile comes once that token is in: a run that ends on the way never leaves one
  // user's profile beside another's token.
  void anAccountSwitchNeverKeepsAProfileBesideAnotherUsersToken() {
    auto auth = makeAuth();
    QVERIFY(auth);
    QString first, second;
    QVERIFY(!signInNewGoogleUser(*auth, &first).isEmpty());
    // Checked without a further wait: the sign-in has to finish only after the profile has been
    // written.
    QCOMPARE(keptUid(), first);
    // Looked at as soon as the switch has begun to save, while the token is on its way to the
    // keychain.
    QStringList keptMeanwhile;
    // The zero timer fires on a later turn of the event loop, when the code that emitted the
    // signal has gone on to save; reading inside the slot itself would be too early.
    connect(auth.get(), &FirebaseAuth::currentUserChanged, this,
            [&] { QTimer::singleShot(0, this, [&] { keptMeanwhile << keptUid(); }); });
    QVERIFY(!signInNewGoogleUser(*auth, &second).isEmpty());
    // Exactly one reading, and an empty one: save removes the old profile before it awaits the
    // keychain and writes the new one after. The first uid here would mean a late removal, the
    // second an early write.
    QCOMPARE(keptMeanwhile, QStringList{QString()});
    QCOMPARE(keptUid(), second);
    auth.reset();
    auto next = makeAuth();
    QVERIFY(next && next->currentUser());
    QCOMPARE(next->currentUser()->uid(), second);
  }

  void signOutForgetsTheUserEverywhere() {
    auto auth = makeAuth();
    QVERIFY(auth);
    QVERIFY(!signInNewGoogleUser(*auth).isEmpty());
    // QPointer becomes null when the object is destroyed, so the deletion can be watched without
    // touching a dead pointer. It may come on a later turn of the event loop, hence the retrying
    // check below.
    QPointer<User> user = auth->currentUser();
    QSignalSpy changed(auth.get(), &FirebaseAuth::currentUserChanged);

    auto out = wait(auth->signOut());
    QCOMPARE(out.index(), 0u);
    QCOMPARE(auth->currentUser(), nullptr);
    QCOMPARE(changed.count(), 1);
    // NotFound and not Unavailable: the keychain answered, and the entry is gone.
    QCOMPARE(keychainStatus(), mirlo::SecretStore::Status::NotFound);
    QVERIFY(!profileKept());
    QTRY_VERIFY(!user);  // deleted once no longer current

    auto next = makeAuth();
    QVERIFY(next);
    QCOMPARE(next->currentUser(), nullptr);
  }

  void refreshRefusedByTheEmulatorSignsOut_data() {
    QTest::addColumn<bool>("deleteInsteadOfDisable");
    QTest::addColumn<QString>("code");
    QTest::newRow("account disabled") << false << QStringLiteral("USER_DISABLED");
    // The emulator reports a deleted account as a bad refresh token. USER_NOT_FOUND is covered by
    // the local token service in the next test.
    QTest::newRow("account deleted") << true << QStringLiteral("INVALID_REFRESH_TOKEN");
  }

  void refreshRefusedByTheEmulatorSignsOut() {
    QFETCH(bool, deleteInsteadOfDisable);
    QFETCH(QString, code);
    auto auth = makeAuth();
    QVERIFY(auth);
    QString uid;
    QVERIFY(!signInNewGoogleUser(*auth, &uid).isEmpty());
    // The conditional evaluates one branch, so a single admin call is made for each row.
    auto changed = wait(deleteInsteadOfDisable ? emulator_->deleteUser(uid)
                                               : emulator_->disableUser(uid));
    QVERIFY2(changed.index() == 0, errorOf(changed).what());

    // Without force the held token is still good for most of an hour: no request, no change.
    auto cached = wait(auth->currentUser()->getIdToken());
    QCOMPARE(cached.index(), 0u);
    QVERIFY(auth->currentUser());

    // Forcing passes over the held token, so the refusal comes to light now; the client must then
    // drop the user and both stored halves.
    auto forced = wait(auth->currentUser()->getIdToken(true));
    QCOMPARE(errorOf(forced).code(), code);
    QCOMPARE(auth->currentUser(), nullptr);
    QCOMPARE(keychainStatus(), mirlo::SecretStore::Status::NotFound);
    QVERIFY(!profileKept());
  }

  // Answers the emulator cannot give, and failures that are not the user's: a stand-in secure
  // token service answers each refresh.
  void refreshFailureFromTheTokenService_data() {
    QTest::addColumn<int>("status");  // 0: nobody listens
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("signedOut");
    // The code decides, not the HTTP status: 400 appears both in rows that sign the user out and
    // in the quota row, which keeps the user.
    QTest::newRow("user not found") << 400 << "USER_NOT_FOUND" << "USER_NOT_FOUND" << true;
    QTest::newRow("token expired") << 400 << "TOKEN_EXPIRED" << "TOKEN_EXPIRED" << true;
    // The details after the colon must be cut off, both for the reported code and for the decision
    // to sign out.
    QTest::newRow("invalid refresh token with details")
        << 400 << "INVALID_REFRESH_TOKEN : Invalid refresh token" << "INVALID_REFRESH_TOKEN" << true;
    // "UNAVAILABLE" has the form of a code, so it is reported as it stands and not as "HTTP_503".
    QTest::newRow("server error") << 503 << "UNAVAILABLE" << "UNAVAILABLE" << false;
    QTest::newRow("quota") << 400 << "QUOTA_EXCEEDED" << "QUOTA_EXCEEDED" << false;
    QTest::newRow("network down") << 0 << "" << "NETWORK_REQUEST_FAILED" << false;
  }

  void refreshFailureFromTheTokenService() {
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, code);
    QFETCH(bool, signedOut);

    QHttpServer tokenService;
    // This path is the "/v1" base set below with the client's "token" appended.
    tokenService.route(QStringLiteral("/v1/token"), [&](const QHttpServerRequest&) {
      return QHttpServerResponse(
          QJsonObject{{QStringLiteral("error"),
                       QJsonObject{{QStringLiteral("code"), status},
                                   {QStringLiteral("message"), message}}}},
          static_cast<QHttpServerResponse::StatusCode>(status));
    });
    // For status 0 the server never listens and the client gets a closed port. A failed listen
    // gives port 0, which the next check catches.
    const quint16 port = status ? tokenService.listen(QHostAddress::LocalHost, 0) : closedPort();
    QVERIFY(port);
    // Sign-in still goes to the emulator, so there is a real user whose refresh can fail.
    AuthEndpoints endpoints = emulator_->endpoints();
    endpoints.secureToken = QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));

    auto auth = makeAuth(endpoints);
    QVERIFY(auth);
    QVERIFY(!signInNewGoogleUser(*auth).isEmpty());
    auto forced = wait(auth->currentUser()->getIdToken(true));
    QCOMPARE(errorOf(forced).code(), code);
    QCOMPARE(auth->currentUser() == nullptr, signedOut);
    // Compared in both directions: where signedOut is false, the user must still be current and
    // the keychain must not report the entry as missing.
    QCOMPARE(keychainStatus() == mirlo::SecretStore::Status::NotFound, signedOut);
  }

  // A 307 or 308 would send the body again, refresh token or callback address with its code,
  // to wherever it points: the client follows no redirect and takes it as a refusal.
  void redirectsAreNotFollowed_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("refresh");  // else a sign-in with the provider's answer
    QTest::newRow("token refresh, 307") << 307 << true;
    QTest::newRow("token refresh, 308") << 308 << true;
    QTest::newRow("sign-in with the provider's answer, 307") << 307 << false;
  }

  void redirectsAreNotFollowed() {
    QFETCH(int, status);
    QFETCH(bool, refresh);
    QHttpServer services;
    QList<QByteArray> redirectedBodies;
    // The target is a relative path on the same server, so a client that followed the redirect
    // would arrive at "/elsewhere" and leave its body in the list.
    const auto redirect = [&](const QHttpServerRequest&) {
      QHttpServerResponse moved(static_cast<QHttpServerResponse::StatusCode>(status));
      moved.addHeader("Location", "/elsewhere");
      return moved;
    };
    services.route(QStringLiteral("/v1/token"), redirect);
    services.route(QStringLiteral("/v1/accounts:signInWithIdp"), redirect);
    services.route(QStringLiteral("/elsewhere"), [&](const QHttpServerRequest& request) {
      redirectedBodies << request.body();
      return QHttpServerResponse(QJsonObject{});
    });
    const quint16 port = services.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port);
    const QUrl base(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
    // Just the service under test is replaced: in the refresh rows the sign-in before it must
    // still succeed at the emulator.
    AuthEndpoints endpoints = emulator_->endpoints();
    (refresh ? endpoints.secureToken : endpoints.identityToolkit) = base;
    auto auth = makeAuth(endpoints);
    QVERIFY(auth);

    QString code;
    if (refresh) {
      QVERIFY(!signInNewGoogleUser(*auth).isEmpty());
      // The outcome is a temporary, so the code is copied within the same statement; a reference
      // kept from errorOf would dangle.
      code = errorOf(wait(auth->currentUser()->getIdToken(true))).code();
    } else {
      code = errorOf(wait(auth->signInWithIdp(QStringLiteral("http://127.0.0.1:5000/?code=abc"),
                                              {}, QStringLiteral("session-42"))))
                 .code();
    }
    // The redirect carries no JSON error, so errorCodeOf falls back to the status: 307 gives
    // "HTTP_307".
    QCOMPARE(code, QStringLiteral("HTTP_%1").arg(status));
    QCOMPARE(redirectedBodies, QList<QByteArray>());
  }

  // A token service that accepts the connection and never answers: after 30 s the request
  // fails as a network failure would, and the user stays signed in.
  void unansweredRefreshTimesOut() {
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    AuthEndpoints endpoints = emulator_->endpoints();
    endpoints.secureToken = QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(silent.serverPort()));
    auto auth = makeAuth(endpoints);
    QVERIFY(auth);
    QVERIFY(!signInNewGoogleUser(*auth).isEmpty());

    // Installed after the sign-in, which ran on the real clock; from here on the request timeout
    // follows the manual clock.
    mirlo::ManualClock clock(QDateTime::currentDateTimeUtc());
    mirlo::ScopedClock installed(clock);
    std::optional<testing::Outcome<QString>> forced;
    // Started without waiting, since the clock has to be moved while the request is open. keep
    // writes into forced at the end, so forced is declared first.
    auto running = keep(auth->currentUser()->getIdToken(true), &forced);
    // Real time for the request to go out and its timeout to be set; advancing earlier would shift
    // the start of the 30 s.
    QTest::qWait(300);
    clock.advance(std::chrono::seconds(29));
    // Lets the event loop run, so that an abort that came too early would show in forced.
    QTest::qWait(300);
    QVERIFY2(!forced, "gave up before 30 s");
    // 29 s + 1 s reaches kRequestTimeout. The abort leaves the reply without an HTTP status, which
    // post reports as a network failure.
    clock.advance(std::chrono::seconds(1));
    QTRY_VERIFY(forced);
    QCOMPARE(errorOf(*forced).code(), QStringLiteral("NETWORK_REQUEST_FAILED"));
    QVERIFY(auth->currentUser());
  }

  // An ID token is used until 30 s before it expires; after that it is refreshed first.
  void idTokenIsCachedUntilThirtySecondsBeforeExpiry() {
    // Installed before the sign-in, so that the token's expiry and the later checks are measured
    // on the same clock.
    mirlo::ManualClock clock(QDateTime::currentDateTimeUtc());
    mirlo::ScopedClock installed(clock);
    auto auth = makeAuth();
    QVERIFY(auth);
    QString uid;
    QVERIFY(!signInNewGoogleUser(*auth, &uid).isEmpty());
    // A refresh from now on fails: whether a call refreshed shows in its outcome.
    QCOMPARE(wait(emulator_->disableUser(uid)).index(), 0u);

    // 3600 - 31 = 3569 s have passed and 31 s are left, one more than the margin of 30 s, so the
    // held token is returned without a request.
    clock.advance(std::chrono::seconds(3600 - 31));
    auto early = wait(auth->currentUser()->getIdToken());
    QVERIFY2(early.index() == 0, "a token with 31 s left was not used as it was");

    // Now 29 s are left, which is inside the margin: the unforced call refreshes and meets the
    // disabled account.
    clock.advance(std::chrono::seconds(2));
    auto late = wait(auth->currentUser()->getIdToken());
    QCOMPARE(errorOf(late).code(), QStringLiteral("USER_DISABLED"));
  }

  void forcedRefreshAlwaysAsksTheTokenService() {
    auto auth = makeAuth();
    QVERIFY(auth);
    QVERIFY(!signInNewGoogleUser(*auth).isEmpty());
    User* user = auth->currentUser();
    auto first = wait(user->getIdToken());
    auto again = wait(user->getIdToken());
    QCOMPARE(first.index(), 0u);
    // Equal strings show that the second call was answered from the held token.
    QCOMPARE(std::get<0>(again), std::get<0>(first));

    QTest::qWait(1100);  // a new "iat" second makes the refreshed token differ
    auto forced = wait(user->getIdTokenResult(true));
    QVERIFY2(forced.index() == 0, errorOf(forced).what());
    QVERIFY(std::get<0>(forced).token != std::get<0>(first));
    auto afterwards = wait(user->getIdToken());
    // The refreshed token has to replace the held one, or unforced calls would go on returning the
    // old string.
    QCOMPARE(std::get<0>(afterwards), std::get<0>(forced).token);
  }

  void answerThatNeedsConfirmationSignsNobodyIn() {
    const QString id = AuthEmulator::uniqueId();
    const QString email = QStringLiteral("%1@example.com").arg(id);
    // A password account takes the email first, so the Google sign-in below meets an address that
    // is already in use.
    QCOMPARE(wait(emulator_->signUp(email, QStringLiteral("a-password-1"))).index(), 0u);

    auto auth = makeAuth();
    QVERIFY(auth);
    QSignalSpy changed(auth.get(), &FirebaseAuth::currentUserChanged);
    // Same email, not verified by the provider: the platform asks to confirm the link.
    auto signedIn = wait(auth->signInWithCredential(GoogleAuthProvider::credential(
        {}, AuthEmulator::fakeGoogleIdToken(AuthEmulator::uniqueId(), email, false))));
    QCOMPARE(errorOf(signedIn).code(), QStringLiteral("NEED_CONFIRMATION"));
    QCOMPARE(auth->currentUser(), nullptr);
    // No signal at all: the user must not be set for a moment and then taken back.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(keychainStatus(), mirlo::SecretStore::Status::NotFound);
  }

  void credentialWithoutTokensIsRefused() {
    auto auth = makeAuth();
    QVERIFY(auth);
    auto signedIn = wait(auth->signInWithCredential(GoogleAuthProvider::credential({}, {})));
    // The code is left open here; what counts is that the call throws and nobody is signed in.
    QCOMPARE(signedIn.index(), 1u);
    QCOMPARE(auth->currentUser(), nullptr);
  }

  void genericSignInWithIdpTakesTheProvidersAnswer() {
    auto auth = makeAuth();
    QVERIFY(auth);
    const QString id = AuthEmulator::uniqueId();
    // The fake token is JSON, so its quotes and braces are percent-encoded to fit in a form field.
    // arg() is called once and does not scan the inserted text again, so the "%22" in it stays
    // intact.
    const QString postBody =
        QStringLiteral("id_token=%1&providerId=oidc.line")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(AuthEmulator::fakeGoogleIdToken(
                id, QStringLiteral("%1@example.com").arg(id)))));
    auto signedIn = wait(auth->signInWithIdp(QStringLiteral("http://127.0.0.1:1234/callback"), postBody));
    QVERIFY2(signedIn.index() == 0, errorOf(signedIn).what());
    // The provider named in the post body has to show in the user's profile and, below, in the
    // token's claims.
    QCOMPARE(auth->currentUser()->providerId(), QStringLiteral("oidc.line"));
    auto result = wait(auth->currentUser()->getIdTokenResult());
    QCOMPARE(std::get<0>(result).signInProvider, QStringLiteral("oidc.line"));
  }

  void createAuthUriAndSignInWithItsSession() {
    QHttpServer toolkit;
    // Filled by the routes when a request arrives and compared after the calls; the routes hold
    // references, so these stay in scope with the server.
    QJsonObject createRequest;
    QJsonObject signInRequest;
    QString createQuery;
    toolkit.route(QStringLiteral("/v1/accounts:createAuthUri"), [&](const QHttpServerRequest& request) {
      createRequest = QJsonDocument::fromJson(request.body()).object();
      createQuery = request.query().toString();
      return QHttpServerResponse(QJsonObject{
          {QStringLiteral("authUri"), QStringLiteral("https://login.example.com/authorize?x=1")},
          {QStringLiteral("sessionId"), QStringLiteral("session-42")},
          {QStringLiteral("providerId"), QStringLiteral("microsoft.com")}});
    });
    // The request is recorded before it is refused, so its fields can be checked without making up
    // a complete sign-in answer.
    toolkit.route(QStringLiteral("/v1/accounts:signInWithIdp"), [&](const QHttpServerRequest& request) {
      signInRequest = QJsonDocument::fromJson(request.body()).object();
      return QHttpServerResponse(QJsonObject{{QStringLiteral("error"),
                                              QJsonObject{{QStringLiteral("message"),
                                                           QStringLiteral("INVALID_IDP_RESPONSE")}}}},
                                 QHttpServerResponse::StatusCode::BadRequest);
    });
    const quint16 port = toolkit.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port);
    AuthEndpoints endpoints = emulator_->endpoints();
    endpoints.identityToolkit = QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
    auto auth = makeAuth(endpoints);
    QVERIFY(auth);

    auto uri = wait(auth->createAuthUri(QStringLiteral("microsoft.com"),
                                        QStringLiteral("http://127.0.0.1:5000/"),
                                        {QStringLiteral("openid"), QStringLiteral("email")},
                                        {{QStringLiteral("prompt"), QStringLiteral("select_account")}}));
    QVERIFY2(uri.index() == 0, errorOf(uri).what());
    QCOMPARE(std::get<0>(uri).authUri, QUrl(QStringLiteral("https://login.example.com/authorize?x=1")));
    QCOMPARE(std::get<0>(uri).sessionId, QStringLiteral("session-42"));
    QCOMPARE(createRequest.value(QLatin1String("providerId")).toString(), QStringLiteral("microsoft.com"));
    QCOMPARE(createRequest.value(QLatin1String("continueUri")).toString(), QStringLiteral("http://127.0.0.1:5000/"));
    // The list of two scopes goes out as one string joined by a comma, without a space.
    QCOMPARE(createRequest.value(QLatin1String("oauthScope")).toString(), QStringLiteral("openid,email"));
    QCOMPARE(createRequest.value(QLatin1String("customParameter")).toObject().value(QLatin1String("prompt")).toString(),
             QStringLiteral("select_account"));
    // The API key is the whole query; the other parameters travel in the JSON body.
    QCOMPARE(createQuery, QStringLiteral("key=emulator-api-key"));

    auto signedIn = wait(auth->signInWithIdp(QStringLiteral("http://127.0.0.1:5000/?code=abc"),
                                             {}, QStringLiteral("session-42")));
    QCOMPARE(errorOf(signedIn).code(), QStringLiteral("INVALID_IDP_RESPONSE"));
    QCOMPARE(signInRequest.value(QLatin1String("sessionId")).toString(), QStringLiteral("session-42"));
    QCOMPARE(signInRequest.value(QLatin1String("requestUri")).toString(), QStringLiteral("http://127.0.0.1:5000/?code=abc"));
    QCOMPARE(signInRequest.value(QLatin1String("returnSecureToken")).toBool(), true);
    // An empty post body is left out of the request altogether: in this form the provider's answer
    // is in requestUri.
    QVERIFY(!signInRequest.contains(QLatin1String("postBody")));
  }

  // Every error text may end up in the debug log (the sign-in flows write it there): none may
  // repeat a credential, even when the platform's own message quotes it.
  void noTokenInErrorsOrInTheDebugLog() {
    logLines_.clear();
    QStringList texts;
    QStringList secrets;
    // A success adds nothing, so the size checks further down also prove that each expected
    // failure took place.
    const auto noteFailure = [&texts](const auto& outcome) {
      if (outcome.index() == 1) texts << QString::fromUtf8(std::get<1>(outcome).what());
    };

    auto auth = makeAuth();
    QVERIFY(auth);
    QString uid;
    secrets << signInNewGoogleUser(*auth, &uid);
    auto token = wait(auth->currentUser()->getIdToken(true));
    QCOMPARE(token.index(), 0u);
    secrets << std::get<0>(token);
    // The refresh token is not handed out by the calls above, so it is read from the keychain.
    secrets << QString::fromUtf8(QCoro::waitFor(mirlo::SecretStore(keychainService_).read(entry_)).secret);

    // The emulator quotes an id_token it cannot parse in its error message.
    const QString broken = QStringLiteral("{not json but a secret-looking token 8f3k2");
    secrets << broken;
    noteFailure(wait(auth->signInWithCredential(GoogleAuthProvider::credential({}, broken))));
    QCOMPARE(texts.size(), 1);

    QCOMPARE(wait(emulator_->disableUser(uid)).index(), 0u);
    noteFailure(wait(auth->currentUser()->getIdToken(true)));
    QCOMPARE(texts.size(), 2);

    for (const QString& secret : secrets) {
      // An empty secret, as after a failed read, is contained in any text and would make the
      // search meaningless; more than 20 characters also makes left(20) a true prefix.
      QVERIFY(secret.size() > 20);
      for (const QString& text : texts + logLines_) {
        // The prefix catches a text that quotes a secret in shortened form.
        QVERIFY2(!text.contains(secret) && !text.contains(secret.left(20)),
                 qPrintable(QStringLiteral("leaked in: ") + text.left(60)));
      }
    }
  }

  // The capture's callback uses this object, so it is dropped while the object still exists.
  void cleanupTestCase() { capture_.reset(); }
};

// Network, timers and coroutines need an event loop but no GUI, so the test runs without a
// display.
QTEST_GUILESS_MAIN(FirebaseAuthTest)
#include "tst_firebase_auth.moc"
