// SPDX-License-Identifier: GPL-3.0-or-later
// Firebase Authentication over its REST API (Identity Toolkit v1 and the secure token
// service): the identity platform of one Firebase application instance.
#pragma once

#include <mirlo/firebase/export.h>
#include <mirlo/firebase/firebase_app.h>
#include <mirlo/firebase/user.h>

#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mirlo::firebase {

class IdentityToolkitClient;
class UserPersistence;

// Base URLs of the two REST services, for example
// "https://identitytoolkit.googleapis.com/v1" and "https://securetoken.googleapis.com/v1".
struct AuthEndpoints {
  QUrl identityToolkit;
  QUrl secureToken;
};

// Where the signed-in user is kept between runs.
struct AuthPersistence {
  // Service name of the refresh token's entry in the OS keychain; the entry's key is
  // "authUser:<API key>:<app name>".
  QString keychainService = QStringLiteral("mirlo.firebase");
  // INI file for the non-secret profile (uid, email, display name, provider), group named like
  // the keychain entry; empty: "identity.ini" in the per-user config folder.
  QString profileFile;
};

// A provider's answer that the identity platform exchanges for a user.
struct AuthCredential {
  QString providerId;
  QString accessToken;  // may be empty
  QString idToken;      // may be empty
};

struct GoogleAuthProvider {
  static constexpr char kProviderId[] = "google.com";
  static AuthCredential credential(QString accessToken, QString idToken) {
    return {QString::fromLatin1(kProviderId), std::move(accessToken), std::move(idToken)};
  }
};

struct UserCredential {
  User* user = nullptr;  // the new current user
  QString providerId;
  bool isNewUser = false;
};

// The answer of accounts:createAuthUri: where to send the user's browser for a provider.
struct AuthUri {
  QUrl authUri;
  QString sessionId;  // hand back to signInWithIdp
  QString providerId;
};

class MIRLO_FIREBASE_AUTH_EXPORT FirebaseAuth final : public QObject {
  Q_OBJECT
  Q_PROPERTY(mirlo::firebase::User* currentUser READ currentUser NOTIFY currentUserChanged)

public:
  // Makes the client for app and brings back the user kept from the last run (no network is
  // used). When the keychain cannot be used the client starts without a user, and the debug
  // log says why (once per client).
  static QCoro::Task<std::unique_ptr<FirebaseAuth>> create(const FirebaseApp& app,
                                                           AuthEndpoints endpoints,
                                                           AuthPersistence persistence = {});
  ~FirebaseAuth() override;

  // nullptr while nobody is signed in.
  User* currentUser() const { return currentUser_; }

  // Signs in with a provider's credential (accounts:signInWithIdp, request URI
  // http://localhost). An answer that asks for confirmation (an account with the same email
  // exists under another provider) fails with NEED_CONFIRMATION and signs nobody in.
  QCoro::Task<UserCredential> signInWithCredential(AuthCredential credential);

  // accounts:signInWithIdp as it is: requestUri is where the provider sent its answer (with
  // that answer in its query after a createAuthUri round), postBody the answer in URL query
  // form when it is not in requestUri (may be empty), sessionId the one createAuthUri gave
  // (may be empty). Fails like signInWithCredential.
  QCoro::Task<UserCredential> signInWithIdp(QString requestUri, QString postBody,
                                            QString sessionId = {});

  // accounts:createAuthUri: the provider's authorisation address for a browser sign-in that
  // comes back to continueUri.
  QCoro::Task<AuthUri> createAuthUri(QString providerId, QString continueUri,
                                     QStringList scopes = {},
                                     QMap<QString, QString> customParameters = {});

  // Forgets the user: in memory, the keychain entry and the kept profile. Never fails; the
  // current user is gone before the first suspension.
  QCoro::Task<> signOut();

signals:
  void currentUserChanged();

private:
  friend class User;

  FirebaseAuth(const FirebaseApp& app, AuthEndpoints endpoints, AuthPersistence persistence);

  QCoro::Task<QString> idTokenFor(User* user, bool forceRefresh);
  QCoro::Task<UserCredential> completeSignIn(QJsonObject answer);
  void setCurrentUser(User* user);
  QCoro::Task<> persistCurrentUser();

  std::unique_ptr<IdentityToolkitClient> client_;
  std::unique_ptr<UserPersistence> persistence_;
  User* currentUser_ = nullptr;
  bool persisting_ = false;
  bool persistAgain_ = false;
};

}  // namespace mirlo::firebase
