// SPDX-License-Identifier: GPL-3.0-or-later
#include "id_token.h"

#include "oauth.h"

#include <mirlo/firebase/firebase_auth.h>

namespace mirlo {
namespace {

// Supplies the screens with a source of ID tokens. The installed source starts empty, and an empty
// std::function tests false, which makes screensIdTokenSource fall back to currentIdToken.
IdTokenSource& installedSource() {
  static IdTokenSource source;
  return source;
}

}  // namespace

QCoro::Task<std::optional<QString>> currentIdToken(bool forceRefresh) {
  firebase::FirebaseAuth* auth = SignInPlatform::auth();
  // A missing auth object counts as nobody signed in.
  firebase::User* user = auth ? auth->currentUser() : nullptr;
  if (!user) co_return std::nullopt;
  co_return co_await user->getIdToken(forceRefresh);
}

IdTokenSource screensIdTokenSource() { return installedSource() ? installedSource() : currentIdToken; }

void setScreensIdTokenSource(IdTokenSource source) { installedSource() = std::move(source); }

}  // namespace mirlo
