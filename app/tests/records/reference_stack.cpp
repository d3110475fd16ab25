// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_stack.h"

#include "session/firebase_identity.h"
#include "session/session.h"

#include <mirlo/firebase/testing/auth_emulator.h>

#include <QtCore/QFile>
#include <QtTest/QTest>

namespace mirlo::test {

using firebase::testing::AuthEmulator;

// Finds the reference services and signs a fresh emulator user in for the tests. The SignedInUser
// constructor checks both fixtures before it creates the app, the auth object and the user, in
// that order, and attaches the identity to the Session last. The destructor detaches it first and
// then signs out.
QString referenceServiceUrl(const char* name) {
  QFile file(qEnvironmentVariable("MIRLO_REFERENCE_SERVICES_DIR") + u'/' + QLatin1String(name) + "-url");
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

SignedInUser::SignedInUser() {
  const auto emulator = AuthEmulator::fromEnvironment();
  if (!emulator) {
    QTest::qFail("no auth emulator fixture", __FILE__, __LINE__);
    return;
  }
  if (referenceServiceUrl("record").isEmpty() || referenceServiceUrl("points").isEmpty()) {
    QTest::qFail("no reference services fixture", __FILE__, __LINE__);
    return;
  }
  app_ = std::move(std::get<0>(firebase::testing::wait(firebase::FirebaseApp::initializeApp(AuthEmulator::options()))));
  // The identity file lies in scratch_, which is declared before auth_ and therefore destroyed
  // after it.
  firebase::AuthPersistence persistence{QStringLiteral("mirlo.test.records"), scratch_.filePath("identity.ini")};
  auth_ = std::move(std::get<0>(firebase::testing::wait(firebase::FirebaseAuth::create(*app_, emulator->endpoints(), persistence))));
  const QString id = AuthEmulator::uniqueId();
  auto credential = firebase::GoogleAuthProvider::credential(
      {}, AuthEmulator::fakeGoogleIdToken(id, id + QStringLiteral("@example.com")));
  if (firebase::testing::wait(auth_->signInWithCredential(std::move(credential))).index() != 0) {
    QTest::qFail("the emulator did not sign the user in", __FILE__, __LINE__);
    // A null auth() is how callers notice the failure, and it makes the destructor skip the
    // sign-out.
    auth_.reset();
    return;
  }
  // The identity platform as the application reaches it.
  Session::instance().attach(std::make_unique<FirebaseIdentity>(auth_.get()));
}

SignedInUser::~SignedInUser() {
  // FirebaseIdentity got the raw auth_ pointer, so it is detached before auth_ goes away.
  Session::instance().attach(nullptr);
  if (auth_) firebase::testing::wait(auth_->signOut());
}

}  // namespace mirlo::test
