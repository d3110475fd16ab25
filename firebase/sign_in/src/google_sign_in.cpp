// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/google_sign_in.h"

namespace mirlo::sign_in {
namespace {
// Keeps one client for the whole process and forwards sign-in and sign-out to it; while none is
// installed, both answer with the same error text.
std::unique_ptr<GoogleSignInClient>& installed() {
  static std::unique_ptr<GoogleSignInClient> client;
  return client;
}

const QString& notRegistered() {
  static const QString text = QStringLiteral("Google sign-in has not been registered.");
  return text;
}
}  // namespace

GoogleSignInClient* GoogleSignInPlatform::instance() { return installed().get(); }

// Destroys the client installed before. signIn and signOut hold only a raw pointer to it while
// they wait, so replace it only when neither is running.
void GoogleSignInPlatform::setInstance(std::unique_ptr<GoogleSignInClient> client) {
  installed() = std::move(client);
}

QCoro::Task<GoogleSignInResult> GoogleSignIn::signIn() {
  GoogleSignInClient* client = GoogleSignInPlatform::instance();
  if (!client) co_return GoogleSignInResult{std::nullopt, notRegistered()};
  co_return co_await client->signIn();
}

QCoro::Task<std::optional<QString>> GoogleSignIn::signOut() {
  GoogleSignInClient* client = GoogleSignInPlatform::instance();
  if (!client) co_return notRegistered();
  co_return co_await client->signOut();
}

}  // namespace mirlo::sign_in
