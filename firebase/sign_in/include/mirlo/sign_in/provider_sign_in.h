// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in to the identity platform with an outside provider (Microsoft, LINE, Kakao, ...) on the
// desktop: the platform's authorization address (accounts:createAuthUri) opened in the system
// browser, the provider's answer received on a loopback redirect, and handed back to the
// platform (accounts:signInWithIdp) with the session it belongs to.
#pragma once

#include "mirlo/sign_in/browser_presenter.h"

#include <mirlo/firebase/firebase_auth.h>

#include <QtCore/QMap>
#include <QtCore/QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace mirlo::sign_in {

// A provider description: the provider ID as the identity platform knows it ("microsoft.com",
// "oidc.line", "oidc.kakao"), extra scopes and custom parameters for its authorization request.
struct OAuthProvider {
  QString providerId;
  QStringList scopes;
  QMap<QString, QString> customParameters;
};

class ProviderSignIn {
public:
  // How long the browser may take to come back.
  static constexpr std::chrono::seconds kBrowserTimeout{60};

  ProviderSignIn(firebase::FirebaseAuth& auth, BrowserPresenter browserPresenter);

  // Signs in and makes the user the platform's current user. Every failure (the platform's, the
  // provider's, the browser's, the time limit) throws firebase::FirebaseException.
  QCoro::Task<firebase::UserCredential> signInWithProvider(OAuthProvider provider);

private:
  firebase::FirebaseAuth& auth_;
  BrowserPresenter browserPresenter_;
};

}  // namespace mirlo::sign_in
