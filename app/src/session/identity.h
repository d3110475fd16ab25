// SPDX-License-Identifier: GPL-3.0-or-later
// What the session needs of an identity platform. Start-up hands the session the Firebase
// Authentication client (FirebaseIdentity); tests hand it a stand-in.
#pragma once

#include <mirlo/sign_in/browser_presenter.h>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirlo {

// The error of a sign-in when there is no identity platform to sign in to.
inline constexpr char kNoIdentityPlatform[] = "The identity platform has not been initialised.";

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
  // Signs in with the tokens of a Google sign-in; empty ones are the platform's to refuse.
  // Throws the platform's error.
  virtual QCoro::Task<> signInWithGoogle(QString accessToken, QString idToken) = 0;
  // Signs in through the provider's pages in browser, with the provider's default scopes and no
  // custom parameters. Throws the platform's error.
  virtual QCoro::Task<> signInWithProvider(QString providerId, sign_in::BrowserPresenter browser) = 0;

signals:
  // hasUser() may have changed.
  void userChanged();
};

}  // namespace mirlo
