// SPDX-License-Identifier: GPL-3.0-or-later
// The real local stack that the sign-in and settings pages are tested against, installed as the
// process's platforms: the Firebase Authentication emulator behind the provider facade (the
// identity platform, with Microsoft, LINE and Kakao played by the local OpenID provider), the
// local OpenID provider as Google's OAuth server, a test browser that answers the sign-in pages,
// the keychain of the test session and a key-value store in a scratch folder.
#pragma once

#include "test_browser.h"

#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/sign_in/google_token_storage.h>
#include <mirlo/key_value_store.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

namespace mirlo::test {

class SignInStack {
public:
  SignInStack();
  ~SignInStack();

  // Why the stack could not be set up (a fixture that is not running); empty when it is up.
  const QString& problem() const { return problem_; }

  // Installs the identity platform, the Google client and the browser as the process's, with
  // nobody signed in, no Google tokens and a fresh browser. identityPlatform: where the identity
  // platform is reached; empty for the facade (pass a closed port to play a platform that is down).
  void reset(QUrl identityPlatform = {});

  firebase::FirebaseAuth& auth() { return *auth_; }
  TestBrowser& browser() { return *browser_; }
  std::shared_ptr<SettingsKeyValueStore> store() { return store_; }
  sign_in::GoogleTokenStorage& googleTokens() { return *googleTokens_; }
  // The folder of the key-value store and of the identity platform's profile file.
  QString folder() const { return scratch_.path(); }
  // The keychain's service name of both platforms' secrets.
  const QString& keychainService() const { return keychainService_; }

  struct PlainFileScan {
    QStringList read;     // every file read
    QStringList holding;  // those holding one of the texts, and any that could not be read
  };
  // Reads the files the application may write in plain text: those in folder() and in the
  // configuration and cache folders (the keychain keeps its own files elsewhere).
  PlainFileScan scanPlainFiles(const QStringList& texts) const;

  // A port on 127.0.0.1 that nothing listens on.
  static quint16 closedPort();

private:
  QString problem_;
  QUrl facade_;
  QUrl issuer_;
  QString clientId_;
  QString keychainService_;
  QTemporaryDir scratch_;
  std::unique_ptr<firebase::FirebaseApp> app_;
  std::unique_ptr<firebase::FirebaseAuth> auth_;
  std::unique_ptr<TestBrowser> browser_;
  std::shared_ptr<SettingsKeyValueStore> store_;
  std::shared_ptr<sign_in::GoogleTokenStorage> googleTokens_;
};

// The seeUser calls a page made, for QML: a page's seeUser is bound to record().
class SeeUserRecorder : public QObject {
  Q_OBJECT

public:
  QList<bool> calls;
  // Runs at each call, to look at the world as the controller would see it then.
  std::function<void()> onRecord;
  Q_INVOKABLE void record(bool signedIn) {
    calls.append(signedIn);
    if (onRecord) onRecord();
  }
};

}  // namespace mirlo::test
