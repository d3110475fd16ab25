// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up registration of the desktop Google sign-in client.
#pragma once

#include "mirlo/google_sign_in/google_sign_in_client.h"

#include <mirlo/key_value_store.h>

#include <memory>

namespace mirlo::google {

struct GoogleSignInRegistration {
  QString clientId;  // the installed application's OAuth client ID
  std::shared_ptr<KeyValueStore> keyValueStore;
  UrlLauncher urlLauncher;
  GoogleOAuthEndpoints endpoints = GoogleOAuthEndpoints::fromBuildConfig();
  QString keychainService = QString::fromLatin1(GoogleTokenStorage::kDefaultService);
};

// Opens the key-value store, sets up the token storage for the client ID, drops a stored refresh
// token of that client ID (its other token data and other client IDs' data stay), creates the
// client and installs it as the process-wide implementation. It always installs the client,
// also when the store or the keychain cannot be used, and writes nothing to the debug log.
QCoro::Task<> registerGoogleSignIn(GoogleSignInRegistration registration);

}  // namespace mirlo::google
