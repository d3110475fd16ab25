// SPDX-License-Identifier: GPL-3.0-or-later
// The identity platform of the running application: the Firebase Authentication client of the
// default application instance, which announces every change of its current user.
#pragma once

#include "session/identity.h"

#include <mirlo/firebase/firebase_auth.h>

#include <QtCore/QPointer>

namespace mirlo {

class FirebaseIdentity final : public Identity {
  Q_OBJECT

public:
  // auth stays owned by its plug-in; it may be null (not initialised): then nobody is signed in.
  explicit FirebaseIdentity(firebase::FirebaseAuth* auth, QObject* parent = nullptr);

  bool hasUser() const override;
  QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override;
  QCoro::Task<> signOut() override;
  QCoro::Task<> signInWithGoogle(QString accessToken, QString idToken) override;
  QCoro::Task<> signInWithProvider(QString providerId, sign_in::BrowserPresenter browser) override;

private:
  // Throws kNoIdentityPlatform without a client.
  firebase::FirebaseAuth& requireAuth() const;

  QPointer<firebase::FirebaseAuth> auth_;
};

}  // namespace mirlo
