// SPDX-License-Identifier: GPL-3.0-or-later
// Interactive sign-in of the desktop Google sign-in client against the local OpenID provider
// (the oidc_provider fixture) and the real keychain of the test session.
#include "devstack.h"
#include "test_browser.h"

#include <mirlo/clock.h>
#include <mirlo/debug_log.h>
#include <mirlo/sign_in/google_sign_in_client.h>
#include <mirlo/sign_in/loopback_listener.h>

#include <QtCore/QJsonObject>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>
#include <QtHttpServer/QHttpServer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <qcoro/qcorotask.h>

using namespace mirlo;
using namespace mirlo::sign_in;
using namespace std::chrono_literals;

namespace {

// Runs the desktop client's sign-in from the browser launch to the stored tokens. init() gives
// each test empty storage, a new TestBrowser, a manual clock and a log capture; client() ties a
// client to them, and signIn() waits for both the result and the browser. Tests of expiry and
// timeout move the clock instead of waiting. Faults of the token endpoint come from a small local
// HTTP server, and verifyFailedAndClean() holds the checks that failed attempts share: no account,
// no stored tokens and a closed loopback port.
bool refusesConnections(const QUrl& address) {
  QTcpSocket socket;
  // Only the port of the address is used; the connection always goes to the local host.
  socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(address.port()));
  // The return value is not needed, because the socket's state is checked next. A connection not
  // made within 2 seconds counts as refused.
  socket.waitForConnected(2000);
  return socket.state() != QAbstractSocket::ConnectedState;
}
}  // namespace

class TestGoogleSignInClient : public QObject {
  Q_OBJECT

private:
  // Empty when the fixture's file cannot be read, which initTestCase() reports as a fixture that
  // is not running.
  const QUrl issuer_ = devstackUrl("MIRLO_OIDC_URL_FILE");
  const QString clientId_ = QString::fromUtf8(qgetenv("MIRLO_GOOGLE_CLIENT_ID"));
  // Chosen once per run and shared by all its tests, which is why init() clears the storage before
  // each one.
  const QString service_ = QStringLiteral("mirlo.google-sign-in.test-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Shared with the clients, so a test can look at the very storage the client wrote to.
  std::shared_ptr<GoogleTokenStorage> storage_;
  std::unique_ptr<TestBrowser> browser_;
  std::unique_ptr<ManualClock> clock_;
  // Refers to *clock_, so it has to go before that clock does: cleanup() drops it before the next
  // init() replaces the clock.
  std::unique_ptr<ScopedClock> scopedClock_;
  QStringList log_;
  std::unique_ptr<DebugLogCapture> capture_;
  // Stands in for a token endpoint that misbehaves.
  QHttpServer brokenTokenEndpoint_;
  quint16 brokenPort_ = 0;

  // Without an argument the provider's own token endpoint is used. The sign-in address is the
  // provider's in either case, so a test of a faulty token endpoint still gets a real code through
  // the browser.
  GoogleOAuthEndpoints endpoints(QUrl tokenEndpoint = {}) const {
    return {
        issuer_.resolved(QUrl(QStringLiteral("/auth"))),
        tokenEndpoint.isEmpty() ? issuer_.resolved(QUrl(QStringLiteral("/token"))) : tokenEndpoint,
        QString::fromUtf8(qgetenv("MIRLO_GOOGLE_CLIENT_SECRET"))};
  }

  // The launcher points at the current browser_, so a client must not be kept beyond its test.
  GoogleSignInClient client(QUrl tokenEndpoint = {}) const {
    return GoogleSignInClient(clientId_, storage_, browser_->launcher(), endpoints(tokenEndpoint));
  }

  GoogleSignInResult signIn(GoogleSignInClient& client) {
    GoogleSignInResult result = QCoro::waitFor(client.signIn());
    // The client can finish before the browser has read its last page; lastStatus and lastPage are
    // settled only after this.
    browser_->waitUntilIdle();
    return result;
  }

  // Needs at least one launch, as last() on an empty list is not allowed. A launch that reports no
  // browser counts too, because the address is recorded before that answer.
  QUrl lastRedirect() const {
    return QUrl(QUrlQuery(browser_->opened.last())
                    .queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
  }

  // A failed check returns from this helper only: the test is marked as failed, but its function
  // goes on with the next line.
  void verifyFailedAndClean(const GoogleSignInResult& result, const QString& errorPart) {
    QVERIFY(!result.account);
    QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    QVERIFY(!QCoro::waitFor(storage_->load()).tokens);
    // The listener must be closed after a failure as well, or its port would stay open once the
    // attempt is over.
    QVERIFY(refusesConnections(lastRedirect()));
  }

private slots:
  void initTestCase() {
    QVERIFY2(issuer_.isValid() && !issuer_.isEmpty(), "the oidc_provider fixture is not running");
    QVERIFY(!clientId_.isEmpty());
    brokenTokenEndpoint_.route(QStringLiteral("/token-400"), [] {
      return QHttpServerResponse(
          QByteArrayLiteral("application/json"),
          QByteArrayLiteral(
              R"({"error":"invalid_request","error_description":"Missing parameter."})"),
          QHttpServerResponse::StatusCode::BadRequest);
    });
    // Status 200 with a page instead of JSON, as a Wi-Fi login page would answer: the status alone
    // must not pass for success.
    brokenTokenEndpoint_.route(QStringLiteral("/token-html"), [] {
      return QHttpServerResponse(
          QByteArrayLiteral("text/html"),
          QByteArrayLiteral("<html><body>Sign in to the hotel Wi-Fi</body></html>"));
    });
    // Tokens that look right but were issued to another client.
    brokenTokenEndpoint_.route(QStringLiteral("/token-other-client"), [] {
      // The claims are the middle part of the ID token, in the unpadded base64url form that JWTs
      // use. The aud value is what differs from this test's client ID.
      const QByteArray claims =
          QByteArrayLiteral(R"({"sub":"1","aud":"another-client","email":"x@example.com"})")
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
      return QHttpServerResponse(
          QJsonObject{{"access_token", "access"},
                      {"expires_in", 3600},
                      {"id_token", QString::fromLatin1("eyJhbGciOiJub25lIn0." + claims + ".sig")}});
    });
    // Port 0 takes any free port; a result of 0 means that listening failed.
    brokenPort_ = static_cast<quint16>(brokenTokenEndpoint_.listen(QHostAddress::LocalHost, 0));
    QVERIFY(brokenPort_ != 0);
  }

  void init() {
    storage_ = std::make_shared<GoogleTokenStorage>(clientId_, service_);
    // No value means no error. Tokens left by an earlier test would let the client answer without
    // opening the browser.
    QCOMPARE(QCoro::waitFor(storage_->clear()), std::nullopt);
    browser_ = std::make_unique<TestBrowser>();
    clock_ = std::make_unique<ManualClock>();
    scopedClock_ = std::make_unique<ScopedClock>(*clock_);
    log_.clear();
    capture_ =
        std::make_unique<DebugLogCapture>([this](const QString& line) { log_.append(line); });
  }

  // Qt Test runs this after a failed test too, so test tokens do not stay behind in the keychain.
  void cleanup() {
    capture_.reset();
    scopedClock_.reset();
    QCoro::waitFor(storage_->clear());
  }

  void signsInThroughTheBrowserAndKeepsTheTokens() {
    GoogleSignInClient google = client();
    const GoogleSignInResult result = signIn(google);
    QVERIFY2(result.account, qPrintable(result.error));
    QCOMPARE(result.account->email(), QStringLiteral("swimmer@example.com"));
    QCOMPARE(result.account->displayName(), QStringLiteral("Test Swimmer"));
    QVERIFY(!result.account->id().isEmpty());
    QVERIFY(!result.account->authentication().accessToken.isEmpty());
    QVERIFY(!result.account->authentication().idToken.isEmpty());

    // The request the browser got: our client, a loopback redirect, PKCE S256 and a state.
    QCOMPARE(browser_->opened.size(), 1);
    const QUrlQuery request(browser_->opened.first());
    QCOMPARE(request.queryItemValue(QStringLiteral("client_id")), clientId_);
    QCOMPARE(request.queryItemValue(QStringLiteral("code_challenge_method")),
             QStringLiteral("S256"));
    // A SHA-256 digest is 256 bits; at 6 bits per base64url character that makes 43 characters
    // without padding.
    QCOMPARE(request.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    // 24 random bytes are 192 bits, which makes 32 characters.
    QVERIFY(request.queryItemValue(QStringLiteral("state")).size() >= 32);
    QCOMPARE(lastRedirect().host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(browser_->lastStatus, 200);
    QVERIFY(browser_->lastPage.contains(QStringLiteral("close this window")));
    // The listener has to be gone after a success too, not only after a failure.
    QVERIFY(refusesConnections(lastRedirect()));

    const auto stored = QCoro::waitFor(storage_->load());
    QVERIFY(stored.tokens);
    QCOMPARE(stored.tokens->accessToken, result.account->authentication().accessToken);
    // Can be compared exactly because the manual clock has not moved since the sign-in; 3600
    // seconds is the lifetime expected from the provider.
    QCOMPARE(stored.tokens->expiry, clock_->now().addSecs(3600));
    QCOMPARE(QCoro::waitFor(storage_->readRefreshToken()).status, SecretStore::Status::Ok);
    // A sign-in that works writes nothing to the debug log, so no token can turn up there.
    QVERIFY(log_.isEmpty());
  }

  void answersAtOnceWhileTheTokensAreUnexpired() {
    GoogleSignInClient google = client();
    const GoogleSignInResult first = signIn(google);
    QVERIFY2(first.account, qPrintable(first.error));

    // 58 of the 60 minutes have passed. With 2 minutes left, the stored tokens still count as
    // good.
    clock_->advance(58min);
    const GoogleSignInResult again = signIn(google);
    QVERIFY(again.account);
    QCOMPARE(again.account->authentication().idToken, first.account->authentication().idToken);
    QCOMPARE(browser_->opened.size(), 1);

    // Close to the expiry, the browser is asked again.
    clock_->advance(1min + 1s);
    const GoogleSignInResult later = signIn(google);
    QVERIFY2(later.account, qPrintable(later.error));
    QCOMPARE(browser_->opened.size(), 2);
    // A new access token shows that the second trip through the browser really fetched tokens and
    // did not return the stored ones.
    QVERIFY(later.account->authentication().accessToken !=
            first.account->authentication().accessToken);
  }

  // The kind is a plain int that refusals() casts back to BadAnswer, so adding or reordering
  // enumerators means changing these numbers as well.
  void refusals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("person refuses at the provider") << 0 << "access_denied";
    QTest::newRow("garbage code") << 1 << "invalid_grant";
    QTest::newRow("no browser") << 2 << "browser could not be opened";
  }
  void refusals() {
    QFETCH(int, kind);
    QFETCH(QString, errorPart);
    // The table's kinds are TestBrowser::BadAnswer in order.
    const auto answer = static_cast<TestBrowser::BadAnswer>(kind);
    browser_->answerBadly(answer);
    GoogleSignInClient google = client();
    const GoogleSignInResult result = signIn(google);
    // Also holds for the launch that failed: its address was recorded, so the port can still be
    // probed.
    verifyFailedAndClean(result, errorPart);
    // The code that was sent must not appear in the error text, even when it was worthless.
    QVERIFY(!result.error.contains(QStringLiteral("garbage-code-1234")));
    // The browser's page tells the person the attempt is over.
    if (answer != TestBrowser::BadAnswer::NoBrowser) {
      QVERIFY2(browser_->lastPage.contains(QStringLiteral("close this window")),
               qPrintable(browser_->lastPage));
    }
    QVERIFY(log_.isEmpty());
  }

  void aReplayedCodeIsRefused() {
    GoogleSignInClient google = client();
    QVERIFY(signIn(google).account);
    // The first sign-in has already exchanged this code, and an authorization code is good for one
    // use.
    const QString usedCode = callbackParameter(browser_->returned.last(), QStringLiteral("code"));
    // Without this the second sign-in would be answered from the stored tokens and never present
    // the old code.
    QCOMPARE(QCoro::waitFor(storage_->clear()), std::nullopt);

    // The new attempt's state is left alone, so the listener accepts the answer and it is the
    // provider that refuses the code.
    browser_->alterRedirect = [usedCode](QUrl url) {
      return withParameter(url, QStringLiteral("code"), usedCode);
    };
    verifyFailedAndClean(signIn(google), QStringLiteral("invalid_grant"));
  }

  void browserThatNeverComesBackEndsAfterSixtySeconds() {
    browser_->behaviour = TestBrowser::Behaviour::NeverReturn;
    GoogleSignInClient google = client();
    // Started but not awaited, so the test can move the clock while the attempt is waiting.
    auto attempt = google.signIn();
    // Runs the event loop until the address has reached the launcher; lastRedirect() needs that
    // address below.
    QVERIFY(spinUntil([&] { return !browser_->opened.isEmpty(); }));
    clock_->advance(59s);
    // Gives a timeout that fired too early the chance to end the attempt before the next check
    // looks.
    QCoreApplication::processEvents();
    QVERIFY(!attempt.isReady());
    // One second before the limit the listener must still accept an answer.
    QVERIFY(!refusesConnections(lastRedirect()));
    // 59 s and 1 s make exactly 60 s, so the limit itself already counts as timed out.
    clock_->advance(1s);
    const GoogleSignInResult result = QCoro::waitFor(std::move(attempt));
    verifyFailedAndClean(result, QStringLiteral("No answer from the browser within 60 seconds."));
  }

  // The texts are parts of the messages exchangeCode() builds, except the last, which concerns an
  // answer that it accepts as a JSON object. The empty path marks the row where nothing listens.
  void tokenEndpointFaults_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("400") << "/token-400"
                         << "(HTTP 400): invalid_request (Missing parameter.)";
    QTest::newRow("HTML") << "/token-html"
                          << "unexpected answer (HTTP 200, text/html)";
    QTest::newRow("unreachable") << ""
                                 << "could not be reached";
    QTest::newRow("ID token for another client") << "/token-other-client"
                                                 << "without usable tokens";
  }
  void tokenEndpointFaults() {
    QFETCH(QString, path);
    QFETCH(QString, errorPart);
    QUrl tokenEndpoint(QStringLiteral("http://127.0.0.1:%1%2").arg(brokenPort_).arg(path));
    if (path.isEmpty()) {
      // Listening on port 0 finds a free port, and the end of this block closes it again, so the
      // client's connection is refused.
      QTcpServer closed;  // a port that was free a moment ago and is closed now
      QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
      tokenEndpoint = QUrl(QStringLiteral("http://127.0.0.1:%1/token").arg(closed.serverPort()));
    }
    GoogleSignInClient google = client(tokenEndpoint);
    const GoogleSignInResult result = signIn(google);
    verifyFailedAndClean(result, errorPart);
    const QString code = callbackParameter(browser_->returned.last(), QStringLiteral("code"));
    // Shows that the attempt got as far as a code. It also guards the next check, since every
    // string contains the empty one.
    QVERIFY(!code.isEmpty());
    // The code was sent to the faulty endpoint, yet must not reach the error text in any of these
    // rows.
    QVERIFY(!result.error.contains(code));
  }

  void twoAttemptsAtOnceBothEnd() {
    GoogleSignInClient google = client();
    // Both attempts are started before either is awaited, so they overlap on one client, one
    // storage and one browser.
    auto first = google.signIn();
    auto second = google.signIn();
    const GoogleSignInResult a = QCoro::waitFor(std::move(first));
    const GoogleSignInResult b = QCoro::waitFor(std::move(second));
    browser_->waitUntilIdle();
    QVERIFY2(a.account && b.account, qPrintable(a.error + b.error));
    // Each attempt opens the browser: the second is not answered from the tokens of the first.
    QCOMPARE(browser_->opened.size(), 2);
  }

  void signOutForgetsTheTokens() {
    GoogleSignInClient google = client();
    QVERIFY(signIn(google).account);
    // No value means that signing out reported no error.
    QCOMPARE(QCoro::waitFor(google.signOut()), std::nullopt);
    QVERIFY(!QCoro::waitFor(storage_->load()).tokens);
    // The refresh token is read by a call of its own, so its removal is checked separately from
    // the other tokens.
    QCOMPARE(QCoro::waitFor(storage_->readRefreshToken()).status, SecretStore::Status::NotFound);
    // And the next sign-in goes through the browser again.
    QVERIFY(signIn(google).account);
    QCOMPARE(browser_->opened.size(), 2);
  }
};

// Needs an event loop but no display, because TestBrowser takes the place of a real browser
// window.
QTEST_GUILESS_MAIN(TestGoogleSignInClient)
#include "test_google_sign_in_client.moc"
