// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_persistence.h"

#include "mirlo/debug_log.h"

#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

namespace mirlo::firebase {

UserPersistence::UserPersistence(const AuthPersistence& settings, QString entry)
    : secrets_(settings.keychainService),
      profileFile_(settings.profileFile.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                             QStringLiteral("/identity.ini")
                       : settings.profileFile),
      entry_(std::move(entry)) {}

QCoro::Task<std::optional<UserPersistence::Kept>> UserPersistence::load() {
  const std::optional<User::Profile> profile = readProfile();
  if (!profile) co_return std::nullopt;
  const SecretStore::ReadResult secret = co_await secrets_.read(entry_);
  switch (secret.status) {
    case SecretStore::Status::Ok:
      co_return Kept{*profile, QString::fromUtf8(secret.secret)};
    case SecretStore::Status::NotFound:
      // The token was removed behind our back: the profile alone signs nobody in.
      removeProfile();
      co_return std::nullopt;
    case SecretStore::Status::Unavailable:
      // The profile stays: the token may still be in the keychain when it is back.
      reportUnavailable(secret.error);
      co_return std::nullopt;
  }
  co_return std::nullopt;
}

QCoro::Task<> UserPersistence::save(User::Profile profile, QString refreshToken) {
  // The kept profile goes first and the new one comes last, once its token is in: however the
  // run ends on the way, no profile is ever kept beside another user's token (after an account
  // switch), only a token without a profile, which signs nobody in.
  removeProfile();
  if (const auto error = co_await secrets_.write(entry_, refreshToken.toUtf8())) {
    reportUnavailable(*error);
    co_return;
  }
  writeProfile(profile);
}

QCoro::Task<> UserPersistence::clear() {
  // Profile first: without it nothing is restored, even if removing the token fails.
  removeProfile();
  if (const auto error = co_await secrets_.remove(entry_)) reportUnavailable(*error);
}

void UserPersistence::writeProfile(const User::Profile& profile) const {
  QSettings settings(profileFile_, QSettings::IniFormat);
  settings.beginGroup(entry_);
  settings.setValue(QStringLiteral("uid"), profile.uid);
  settings.setValue(QStringLiteral("email"), profile.email);
  settings.setValue(QStringLiteral("displayName"), profile.displayName);
  settings.setValue(QStringLiteral("providerId"), profile.providerId);
}

std::optional<User::Profile> UserPersistence::readProfile() const {
  QSettings settings(profileFile_, QSettings::IniFormat);
  settings.beginGroup(entry_);
  User::Profile profile{settings.value(QStringLiteral("uid")).toString(),
                        settings.value(QStringLiteral("email")).toString(),
                        settings.value(QStringLiteral("displayName")).toString(),
                        settings.value(QStringLiteral("providerId")).toString()};
  if (profile.uid.isEmpty()) return std::nullopt;
  return profile;
}

void UserPersistence::removeProfile() const {
  QSettings settings(profileFile_, QSettings::IniFormat);
  settings.remove(entry_);
}

void UserPersistence::reportUnavailable(const QString& reason) {
  if (reported_) return;
  reported_ = true;
  debugLog(QStringLiteral("Identity platform: the keychain is not available (%1); the signed-in "
                          "user is not kept across runs.")
               .arg(reason));
}

}  // namespace mirlo::firebase
