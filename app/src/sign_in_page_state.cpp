// SPDX-License-Identifier: GPL-3.0-or-later
#include "sign_in_page_state.h"

#include "oauth.h"

#include <mirlo/firebase/firebase_auth.h>

namespace mirlo {

// Runs the sign-in flow of the chosen provider and then reports through the seeUser callback
// whether a user is signed in. The callback comes from QML or C++ and is copied into each flow
// when it starts, so replacing it later does not affect flows already running.
SeeUser seeUserFromJs(const QJSValue& function) {
  if (!function.isCallable()) return {};
  return [function](bool signedIn) { QJSValue(function).call({QJSValue(signedIn)}); };
}

void judgeLogined(const SeeUser& seeUser) {
  const firebase::FirebaseAuth* auth = SignInPlatform::auth();
  // A null auth counts as nobody signed in, so the callback still gets an answer.
  const bool signedIn = auth && auth->currentUser();
  if (seeUser) seeUser(signedIn);
}

void SignInPageState::setSeeUser(const QJSValue& function) {
  seeUserJs_ = function;
  seeUser_ = seeUserFromJs(function);
  emit seeUserChanged();
}

void SignInPageState::setSeeUser(SeeUser seeUser) {
  // A C++ callback has no JavaScript form, so the old function is cleared and the two fields never
  // describe different callbacks.
  seeUserJs_ = QJSValue();
  seeUser_ = std::move(seeUser);
  emit seeUserChanged();
}

void SignInPageState::signIn(Provider provider) {
  // The task runs on by itself; QCoro frees it when it ends.
  [[maybe_unused]] QCoro::Task<> running = signInAndJudge(provider, seeUser_);
}

QCoro::Task<> SignInPageState::signInAndJudge(Provider provider, SeeUser seeUser) {
  switch (provider) {
    case Provider::Google: co_await signInWithGoogle(); break;
    case Provider::Microsoft: co_await signInWithMicrosoft(); break;
    case Provider::Line: co_await signInWithLINE(); break;
    case Provider::Kakao: co_await signInWithKakao(); break;
  }
  // Asks for the current user instead of using the flow's result, so a flow that ends without
  // signing in still reports true if someone is already signed in.
  judgeLogined(seeUser);
}

}  // namespace mirlo
