// SPDX-License-Identifier: GPL-3.0-or-later
// The local OpenID provider as a person meets it in the README's run: without automatic
// sign-in it shows a consent page, and its two buttons decide the desktop Google sign-in.
#include "test_browser.h"

#include <mirlo/sign_in/google_sign_in_client.h>
#include <mirlo/testing/test_path.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtTest/QTest>

#include <qcoro/qcorotask.h>

using namespace mirlo;
using namespace mirlo::sign_in;

// Starts a provider process of its own and runs complete sign-ins against it, with a TestBrowser
// that presses one of the consent page's buttons. Continuing must give an account; cancelling must
// give an error with access_denied in it. Each sign-in gets a new client and new token storage, so
// the tests share only the server and can run in any order.
class TestConsentPage : public QObject {
  Q_OBJECT

private:
  QTemporaryDir scratch_;
  QProcess server_;
  QUrl issuer_;
  const QString clientId_ =
      QStringLiteral("123456789012-consentpagetest.apps.googleusercontent.com");

  GoogleSignInResult signIn(TestBrowser& browser) {
    // The random service name keeps each sign-in's stored tokens apart from those of other
    // sign-ins and runs.
    auto storage = std::make_shared<GoogleTokenStorage>(
        clientId_, QStringLiteral("mirlo.google-sign-in.test-") + QUuid::createUuid().toString());
    GoogleSignInClient client(clientId_, storage, browser.launcher(),
                              {issuer_.resolved(QUrl(QStringLiteral("/auth"))),
                               issuer_.resolved(QUrl(QStringLiteral("/token"))),
                               {}});
    GoogleSignInResult result = QCoro::waitFor(client.signIn());
    // The result can be ready while the browser is still loading its last page. Waiting here keeps
    // that navigation from running on after the caller's browser is destroyed.
    browser.waitUntilIdle();
    QCoro::waitFor(storage->clear());
    return result;
  }

private slots:
  void initTestCase() {
    // Its own server, without --auto-login, on a free port.
    const QString urlFile = scratch_.filePath(QStringLiteral("url"));
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 asks for any free port, so the address is not known beforehand and is read back from
    // the URL file.
    server_.start(
        QStringLiteral("node"),
        {mirlo::testing::testPath("MIRLO_OIDC_SERVER_SCRIPT"), QStringLiteral("--port"), QStringLiteral("0"),
         QStringLiteral("--url-file"), urlFile, QStringLiteral("--client-id"), clientId_});
    QVERIFY(server_.waitForStarted());
    // The file's appearance is the sign that the server is up. The scratch directory is new for
    // each run, so no older file can be mistaken for it.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(urlFile); }, 20000));
    QFile file(urlFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    issuer_ = QUrl(QString::fromUtf8(file.readAll()));
  }

  void cleanupTestCase() {
    server_.terminate();
    // Waits for the exit, as destroying a QProcess that is still running kills the process.
    server_.waitForFinished();
  }

  void continueSignsIn() {
    TestBrowser browser;
    browser.behaviour = TestBrowser::Behaviour::PressContinue;
    const GoogleSignInResult result = signIn(browser);
    // On failure the client's own error text is printed as the reason.
    QVERIFY2(result.account, qPrintable(result.error));
    QCOMPARE(result.account->displayName(), QStringLiteral("Test Swimmer"));
  }

  void cancelRefuses() {
    TestBrowser browser;
    browser.behaviour = TestBrowser::Behaviour::PressCancel;
    const GoogleSignInResult result = signIn(browser);
    QVERIFY(!result.account);
    // The provider's error code has to come through to the error text the caller sees.
    QVERIFY2(result.error.contains(QStringLiteral("access_denied")), qPrintable(result.error));
  }
};

// A QCoreApplication is enough: TestBrowser needs no window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestConsentPage)
#include "test_consent_page.moc"
