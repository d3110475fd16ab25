// SPDX-License-Identifier: GPL-3.0-or-later
// What the session needs of an identity platform. Start-up hands the session the Firebase
// Authentication client (FirebaseIdentity); tests hand it a stand-in.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirlo::firebase {
class FirebaseAuth;
}

namespace mirlo {

class Identity : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  virtual bool hasUser() const = 0;
  // The current user's ID token: the held one unless forceRefresh. Nothing while nobody is
  // signed in; throws when the platform cannot give one.
  virtual QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) = 0;
  // Forgets the user; the user is gone before the first suspension.
  virtual QCoro::Task<> signOut() = 0;
  // The client the provider sign-in flows exchange their answers with; null when there is none.
  virtual firebase::FirebaseAuth* client() const = 0;

signals:
  // hasUser() may have changed.
  void userChanged();
};

}  // namespace mirlo
