#include "mirlo/google_sign_in/google_sign_in_registration.h"

#include "keychain_problem.h"
#include "mirlo/google_sign_in/google_sign_in.h"

#include <mirlo/debug_log.h>

namespace mirlo::google {

QCoro::Task<> registerGoogleSignIn(GoogleSignInRegistration registration) {
  if (!registration.keyValueStore || !co_await registration.keyValueStore->open()) {
    debugLog(QStringLiteral("Google sign-in: the key-value store could not be opened."));
  }
  auto storage = std::make_shared<GoogleTokenStorage>(
      registration.clientId, registration.keyValueStore, registration.keychainService);
  // Every start begins without a refresh token for this client ID; the rest of what it kept
  // (and everything other client IDs keep) stays.
  if (auto error = co_await storage->removeRefreshToken()) reportKeychainProblemOnce(*error);
  GoogleSignInPlatform::setInstance(std::make_unique<GoogleSignInClient>(
      registration.clientId, std::move(storage), std::move(registration.urlLauncher),
      std::move(registration.endpoints)));
}

}  // namespace mirlo::google
