// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in user of a FirebaseAuth client.
#pragma once

#include <mirlo/firebase/export.h>
#include <mirlo/firebase/id_token_result.h>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <qcoro/qcorotask.h>

namespace mirlo::firebase {

class FirebaseAuth;

// The profile is fixed for the life of the object: a new sign-in makes a new User. The object
// belongs to its FirebaseAuth and is deleted (later) once it is no longer the current user, so
// holders keep a QPointer or ask FirebaseAuth::currentUser() again.
class MIRLO_FIREBASE_AUTH_EXPORT User final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString uid READ uid CONSTANT)
  Q_PROPERTY(QString email READ email CONSTANT)
  Q_PROPERTY(QString displayName READ displayName CONSTANT)
  Q_PROPERTY(QString providerId READ providerId CONSTANT)

public:
  // What is kept of a user between runs besides the refresh token; nothing in it is secret.
  struct Profile {
    QString uid;
    QString email;
    QString displayName;
    QString providerId;  // the provider the user signed in with, for example "google.com"

    bool operator==(const Profile&) const = default;
  };

  const QString& uid() const { return profile_.uid; }
  const QString& email() const { return profile_.email; }
  const QString& displayName() const { return profile_.displayName; }
  const QString& providerId() const { return profile_.providerId; }
  const Profile& profile() const { return profile_; }

  // The ID token: the one held while it has more than 30 s left (unless forceRefresh), otherwise
  // a fresh one from the secure token service. Throws FirebaseException. A refresh refused with
  // INVALID_REFRESH_TOKEN, USER_DISABLED, USER_NOT_FOUND or TOKEN_EXPIRED signs the user out
  // first; any other failure (no network, a server error) leaves the user signed in.
  QCoro::Task<QString> getIdToken(bool forceRefresh = false);
  QCoro::Task<IdTokenResult> getIdTokenResult(bool forceRefresh = false);

private:
  friend class FirebaseAuth;

  User(Profile profile, QString refreshToken, FirebaseAuth* auth);

  bool hasFreshIdToken(const QDateTime& now) const;

  Profile profile_;
  QString refreshToken_;
  QString idToken_;
  QDateTime idTokenExpiresAt_;  // by mirlo::Clock
  QPointer<FirebaseAuth> auth_;
};

}  // namespace mirlo::firebase
