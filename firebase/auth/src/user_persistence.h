// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the signed-in user between runs: the refresh token only in the OS keychain, the
// non-secret profile in an INI file of the identity platform's own. The profile is not in the
// application's key-value store because that store holds booleans only, and because the two
// halves must come and go together with this client's sign-in and sign-out.
#pragma once

#include "mirlo/firebase/firebase_auth.h"
#include "mirlo/secret_store.h"

#include <optional>

namespace mirlo::firebase {

class UserPersistence {
public:
  struct Kept {
    User::Profile profile;
    QString refreshToken;
  };

  // entry names the user's keychain entry and profile group (one per app and API key).
  UserPersistence(const AuthPersistence& settings, QString entry);

  // The kept user, or nothing (none kept, or the keychain cannot be used).
  QCoro::Task<std::optional<Kept>> load();
  QCoro::Task<> save(User::Profile profile, QString refreshToken);
  QCoro::Task<> clear();

private:
  void writeProfile(const User::Profile& profile) const;
  std::optional<User::Profile> readProfile() const;
  void removeProfile() const;
  // Writes the reason to the debug log the first time only: without a keychain every sign-in
  // and sign-out would otherwise repeat it.
  void reportUnavailable(const QString& reason);

  SecretStore secrets_;
  QString profileFile_;
  QString entry_;
  bool reported_ = false;
};

}  // namespace mirlo::firebase
