// SPDX-License-Identifier: GPL-3.0-or-later
#include "sign_in_stack.h"

#include "session/firebase_identity.h"
#include "session/session.h"

#include <mirlo/firebase/testing/auth_emulator.h>
#include <mirlo/sign_in/google_sign_in.h>
#include <mirlo/sign_in/google_sign_in_client.h>

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUuid>
#include <QtNetwork/QTcpServer>

#include <algorithm>

namespace mirlo::test {
namespace {

// The environment variable holds the path of a file, and that file holds the URL; trimming drops a
// trailing newline. An unset variable or an unreadable file gives an empty URL, which the
// constructor turns into problem_.
QUrl urlFromFile(const char* variable) {
  QFile file(QString::fromLocal8Bit(qgetenv(variable)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QUrl(QString::fromUtf8(file.readAll().trimmed()));
}

// The leading slash makes resolved() replace the whole path of base and keep its scheme, host and
// port.
firebase::AuthEndpoints endpointsAt(const QUrl& base) {
  return {base.resolved(QUrl(QStringLiteral("/identitytoolkit.googleapis.com/v1"))),
          base.resolved(QUrl(QStringLiteral("/securetoken.googleapis.com/v1")))};
}

QString uniqueName(const char* prefix) {
  return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

// Stops at the first thing that is missing, in the order facade, OpenID provider, client id. In
// that case app_, store_ and googleTokens_ stay null, so callers must find problem() empty before
// they call reset(). auth_ and browser_ are null until the first reset() in any case.
SignInStack::SignInStack()
    : facade_(urlFromFile("MIRLO_FACADE_URL_FILE")),
      issuer_(urlFromFile("MIRLO_OIDC_URL_FILE")),
      clientId_(QString::fromUtf8(qgetenv("MIRLO_GOOGLE_CLIENT_ID"))),
      keychainService_(uniqueName("mirlo.sign-in.test-")) {
  if (facade_.isEmpty()) problem_ = QStringLiteral("the provider_facade fixture is not running");
  else if (issuer_.isEmpty()) problem_ = QStringLiteral("the oidc_provider fixture is not running");
  else if (clientId_.isEmpty()) problem_ = QStringLiteral("MIRLO_GOOGLE_CLIENT_ID is not set");
  if (!problem_.isEmpty()) return;
  app_ = QCoro::waitFor(firebase::FirebaseApp::initializeApp(firebase::testing::AuthEmulator::options(),
                                                             uniqueName("sign-in-test-")));
  store_ = std::make_shared<SettingsKeyValueStore>(scratch_.filePath(QStringLiteral("mirlo.ini")));
  googleTokens_ = std::make_shared<sign_in::GoogleTokenStorage>(clientId_, keychainService_);
}

// The process-wide objects are taken down first, since the attached identity holds a bare pointer
// to auth_, which goes with this object. The null checks cover a stack that was never set up or
// never reset.
SignInStack::~SignInStack() {
  sign_in::GoogleSignInPlatform::setInstance(nullptr);
  Session::instance().attach(nullptr);
  Session::instance().setBrowser({});
  if (googleTokens_) QCoro::waitFor(googleTokens_->clear());
  if (auth_) QCoro::waitFor(auth_->signOut());
}

// Can be called again for each test. app_, store_ and googleTokens_ are kept from the constructor,
// while auth_, the browser and the Google client are made anew.
void SignInStack::reset(QUrl identityPlatform) {
  if (auth_) QCoro::waitFor(auth_->signOut());
  firebase::AuthPersistence persistence;
  persistence.keychainService = keychainService_;
  persistence.profileFile = scratch_.filePath(QStringLiteral("identity.ini"));
  // The old identity points at the FirebaseAuth that the next assignment destroys, so it is
  // detached before that.
  Session::instance().attach(nullptr);
  auth_ = QCoro::waitFor(firebase::FirebaseAuth::create(
      *app_, endpointsAt(identityPlatform.isEmpty() ? facade_ : identityPlatform), persistence));
  Session::instance().attach(std::make_unique<FirebaseIdentity>(auth_.get()));

  browser_ = std::make_unique<TestBrowser>();
  Session::instance().setBrowser(browser_->launcher());

  QCoro::waitFor(store_->open());
  QCoro::waitFor(googleTokens_->clear());
  sign_in::GoogleOAuthEndpoints endpoints{issuer_.resolved(QUrl(QStringLiteral("/auth"))),
                                         issuer_.resolved(QUrl(QStringLiteral("/token"))),
                                         QString::fromUtf8(qgetenv("MIRLO_GOOGLE_CLIENT_SECRET"))};
  sign_in::GoogleSignInPlatform::setInstance(std::make_unique<sign_in::GoogleSignInClient>(
      clientId_, googleTokens_, browser_->launcher(), endpoints));
}

SignInStack::PlainFileScan SignInStack::scanPlainFiles(const QStringList& texts) const {
  PlainFileScan scan;
  for (const QString& where : {folder(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                               QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)}) {
    QDirIterator files(where, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      scan.read << file.fileName();
      // A file that cannot be opened counts as holding a text, so a scan cannot pass for want of
      // looking.
      if (!file.open(QIODevice::ReadOnly)) {
        scan.holding << file.fileName();
        continue;
      }
      // Compares raw UTF-8 bytes, so a text stored encoded or escaped is not found.
      const QByteArray content = file.readAll();
      if (std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return content.contains(text.toUtf8()); }))
        scan.holding << file.fileName();
    }
  }
  return scan;
}

// Port 0 lets the system choose a free port. The probe stops listening when it goes out of scope
// at the return, which leaves the port closed.
quint16 SignInStack::closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace mirlo::test
