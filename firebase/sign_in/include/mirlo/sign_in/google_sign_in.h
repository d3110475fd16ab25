// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide desktop Google sign-in implementation and the handle through which the
// application reaches it. The handle has no configuration of its own: the client ID and the
// token storage come from the registration at start-up.
#pragma once

#include "mirlo/sign_in/google_sign_in_client.h"

#include <memory>

namespace mirlo::sign_in {

class GoogleSignInPlatform {
public:
  // The installed client, or nullptr before registration.
  static GoogleSignInClient* instance();
  // Replaces the installed client (nullptr removes it).
  static void setInstance(std::unique_ptr<GoogleSignInClient> client);
};

// A handle with the default configuration: standard sign-in, no extra scopes, no hosted-domain
// restriction, no client ID of its own.
class GoogleSignIn {
public:
  QCoro::Task<GoogleSignInResult> signIn();
  QCoro::Task<std::optional<QString>> signOut();
};

}  // namespace mirlo::sign_in
