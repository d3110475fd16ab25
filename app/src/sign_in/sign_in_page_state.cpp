// SPDX-License-Identifier: GPL-3.0-or-later
#include "sign_in/sign_in_page_state.h"

namespace mirlo {

void judgeLogined(const SeeUser& seeUser) {
  if (seeUser) seeUser(Session::instance().signedIn());
}

void SignInPageState::setSeeUser(const QJSValue& function) {
  seeUserJs_ = function;
  seeUser_ = seeUserFromJs(function);
  emit seeUserChanged();
}

void SignInPageState::setSeeUser(SeeUser seeUser) {
  seeUserJs_ = QJSValue();
  seeUser_ = std::move(seeUser);
  emit seeUserChanged();
}

void SignInPageState::signIn(Session::Provider provider) {
  // The task runs on by itself; QCoro frees it when it ends.
  [[maybe_unused]] QCoro::Task<> running = signInAndJudge(provider, seeUser_);
}

QCoro::Task<> SignInPageState::signInAndJudge(Session::Provider provider, SeeUser seeUser) {
  co_await Session::instance().signIn(provider);
  judgeLogined(seeUser);
}

}  // namespace mirlo
