// SPDX-License-Identifier: GPL-3.0-or-later
#include "firebase_identity.h"

#include <mirlo/firebase/firebase_auth.h>

namespace mirlo {

FirebaseIdentity::FirebaseIdentity(firebase::FirebaseAuth* auth, QObject* parent)
    : Identity(parent), auth_(auth) {
  if (auth) connect(auth, &firebase::FirebaseAuth::currentUserChanged, this, &Identity::userChanged);
}

bool FirebaseIdentity::hasUser() const { return auth_ && auth_->currentUser(); }

QCoro::Task<std::optional<QString>> FirebaseIdentity::idToken(bool forceRefresh) {
  firebase::User* user = auth_ ? auth_->currentUser() : nullptr;
  if (!user) co_return std::nullopt;
  co_return co_await user->getIdToken(forceRefresh);
}

QCoro::Task<> FirebaseIdentity::signOut() {
  if (auth_) co_await auth_->signOut();
}

}  // namespace mirlo
