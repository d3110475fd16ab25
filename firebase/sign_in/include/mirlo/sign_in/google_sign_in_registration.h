// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up registration of the desktop Google sign-in client.
#pragma once

#include "mirlo/sign_in/google_sign_in_client.h"

namespace mirlo::sign_in {

struct GoogleSignInRegistration {
  QString clientId;  // the installed application's OAuth client ID
  BrowserPresenter browserPresenter;
  GoogleOAuthEndpoints endpoints = GoogleOAuthEndpoints::fromBuildConfig();
  QString keychainService = QString::fromLatin1(GoogleTokenStorage::kDefaultService);
};

// Sets up the token storage for the client ID, drops a stored refresh token of that client ID
// (its other token data and other client IDs' data stay), creates the client and installs it as
// the process-wide implementation. It always installs the client, also when the keychain cannot
// be used, and writes nothing to the debug log.
QCoro::Task<> registerGoogleSignIn(GoogleSignInRegistration registration);

}  // namespace mirlo::sign_in
