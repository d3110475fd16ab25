// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/google_sign_in_registration.h"

#include "mirlo/sign_in/google_sign_in.h"

namespace mirlo::sign_in {

QCoro::Task<> registerGoogleSignIn(GoogleSignInRegistration registration) {
  auto storage =
      std::make_shared<GoogleTokenStorage>(registration.clientId, registration.keychainService);
  // Every start begins without a refresh token for this client ID; the rest of what it kept
  // (and everything other client IDs keep) stays.
  // A keychain that cannot be used keeps nothing, so there is nothing to remove either; the
  // identity platform's client already says in the debug log why the keychain is unusable.
  co_await storage->removeRefreshToken();
  GoogleSignInPlatform::setInstance(std::make_unique<GoogleSignInClient>(
      registration.clientId, std::move(storage), std::move(registration.browserPresenter),
      std::move(registration.endpoints)));
}

}  // namespace mirlo::sign_in
