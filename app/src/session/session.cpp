// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session.h"

#include "session/oauth.h"
#include "platform/out.h"
#include "platform/platform_services.h"

#include <mirlo/sign_in/google_sign_in.h>
#include <mirlo/key_value_store.h>

#include <QtQml/QJSEngine>

#include <array>

namespace mirlo {
namespace {

QCoro::Task<> signOutOf(Identity* identity) {
  if (identity) co_await identity->signOut();
}

QCoro::Task<> signOutOfGoogle() {
  sign_in::GoogleSignIn handle;
  // Whatever provider the user signed in with; an error (no keychain, say) is dropped.
  co_await handle.signOut();
}

QCoro::Task<> clearKeyValueStore() {
  if (KeyValueStore* store = PlatformServices::keyValueStore()) co_await store->clear();
}

}  // namespace

Session& Session::instance() {
  static Session session;
  return session;
}

Session* Session::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void Session::attach(std::unique_ptr<Identity> identity) {
  identity_ = std::move(identity);
  if (identity_) connect(identity_.get(), &Identity::userChanged, this, &Session::update);
  update();
}

bool Session::signedIn() const { return identity_ && identity_->hasUser(); }

void Session::update() {
  if (signedIn() == announced_) return;
  announced_ = !announced_;
  emit signedInChanged();
}

QCoro::Task<std::optional<QString>> Session::idToken(bool forceRefresh) {
  if (!identity_) co_return std::nullopt;
  co_return co_await identity_->idToken(forceRefresh);
}

QCoro::Task<> Session::signIn(Provider provider) {
  switch (provider) {
    case Provider::Google: co_await signInWithGoogle(); break;
    case Provider::Microsoft: co_await signInWithMicrosoft(); break;
    case Provider::Line: co_await signInWithLINE(); break;
    case Provider::Kakao: co_await signInWithKakao(); break;
  }
}

QCoro::Task<> Session::signOut() {
  // The three start at once and each is waited for: the key-value store is emptied whatever the
  // keychain does. One that fails stops none of the others and changes nothing for the person:
  // they asked to leave.
  std::array<QCoro::Task<>, 3> steps{signOutOf(identity_.get()), signOutOfGoogle(),
                                     clearKeyValueStore()};
  for (QCoro::Task<>& step : steps) {
    try {
      co_await std::move(step);
    } catch (...) {
    }
  }
}

sign_in::BrowserPresenter Session::browser() const { return browser_ ? browser_ : systemBrowser(); }

void Session::setBrowser(sign_in::BrowserPresenter browser) { browser_ = std::move(browser); }

}  // namespace mirlo
