// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in state of the application in one place: whether somebody is signed in (followed
// from the identity platform's own announcements), their ID token, the four provider sign-ins and
// the sign-out. Screens, services and the sign-in flows reach the identity platform only through
// this object.
#pragma once

#include "session/identity.h"

#include <mirlo/sign_in/browser_presenter.h>

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace mirlo {

class Session : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)

public:
  enum class Provider { Google, Microsoft, Line, Kakao };
  Q_ENUM(Provider)

  static Session& instance();
  static Session* create(QQmlEngine*, QJSEngine*);

  // The identity platform to follow from now on; null: none (nobody is signed in).
  void attach(std::unique_ptr<Identity> identity);
  // The identity platform the provider flows sign in through; null while none is attached.
  Identity* identity() const { return identity_.get(); }

  // Asked of the identity platform at each call; signedInChanged follows its announcements.
  bool signedIn() const;

  // The current user's ID token: the held one unless forceRefresh. Nothing while nobody is
  // signed in; throws when the identity platform cannot give a token. The one place the screens
  // and the record client take a token from.
  QCoro::Task<std::optional<QString>> idToken(bool forceRefresh);

  // Runs the provider's sign-in flow. Flows never fail towards their caller: success shows as
  // signedIn, and each failure leaves its one debug-log line.
  QCoro::Task<> signIn(Provider provider);
  // The one sign-out: the identity platform forgets the user, the Google sign-in client its
  // tokens, and the application's key-value store (the consent flag with it) is emptied. Done
  // when all three are; never fails.
  QCoro::Task<> signOut();

  // The browser the provider flows open; without one installed, the application's URL launcher
  // (the person's default browser). Tests install a stand-in.
  sign_in::BrowserPresenter browser() const;
  void setBrowser(sign_in::BrowserPresenter browser);

signals:
  void signedInChanged();

private:
  using QObject::QObject;
  void update();

  std::unique_ptr<Identity> identity_;
  sign_in::BrowserPresenter browser_;
  bool announced_ = false;  // the value signedInChanged last stood for
};

}  // namespace mirlo
