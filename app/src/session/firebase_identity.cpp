// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/firebase_identity.h"

#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/sign_in/provider_sign_in.h>

#include <stdexcept>

namespace mirlo {

FirebaseIdentity::FirebaseIdentity(firebase::FirebaseAuth* auth, QObject* parent)
    : Identity(parent), auth_(auth) {
  // Passed on signal to signal; without a client there is nothing to follow, so userChanged stays
  // silent.
  if (auth) connect(auth, &firebase::FirebaseAuth::currentUserChanged, this, &Identity::userChanged);
}

// auth_ is a QPointer and turns null when the client is destroyed, which then reads as nobody
// signed in.
bool FirebaseIdentity::hasUser() const { return auth_ && auth_->currentUser(); }

QCoro::Task<std::optional<QString>> FirebaseIdentity::idToken(bool forceRefresh) {
  firebase::User* user = auth_ ? auth_->currentUser() : nullptr;
  if (!user) co_return std::nullopt;
  co_return co_await user->getIdToken(forceRefresh);
}

QCoro::Task<> FirebaseIdentity::signOut() {
  if (auth_) co_await auth_->signOut();
}

firebase::FirebaseAuth& FirebaseIdentity::requireAuth() const {
  // Both sign-ins call this inside their coroutine, so the exception reaches whoever awaits the
  // task, not the plain call.
  if (!auth_) throw std::runtime_error(kNoIdentityPlatform);
  return *auth_;
}

QCoro::Task<> FirebaseIdentity::signInWithGoogle(QString accessToken, QString idToken) {
  firebase::AuthCredential credential =
      firebase::GoogleAuthProvider::credential(accessToken, idToken);
  co_await requireAuth().signInWithCredential(std::move(credential));
}

QCoro::Task<> FirebaseIdentity::signInWithProvider(QString providerId,
                                                   sign_in::BrowserPresenter browser) {
  // Without a client requireAuth throws here, before a provider page can open; signIn stays in the
  // coroutine's frame until the flow has ended.
  sign_in::ProviderSignIn signIn(requireAuth(), std::move(browser));
  // Named, not a temporary inside co_await: GCC 12 destroys such temporaries twice.
  sign_in::OAuthProvider provider{std::move(providerId), {}, {}};
  co_await signIn.signInWithProvider(std::move(provider));
}

}  // namespace mirlo
