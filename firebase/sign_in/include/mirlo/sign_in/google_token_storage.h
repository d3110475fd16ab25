// SPDX-License-Identifier: GPL-3.0-or-later
// Token storage of the desktop Google sign-in client for one OAuth client ID. The tokens live in
// the operating system's keychain (never a plain file). A save or a clear writes several
// entries with a wait between each: the operations of one storage run one after another, so
// that two sign-ins, or a sign-out during a sign-in, never leave a mixed set behind.
#pragma once

#include "mirlo/sign_in/google_tokens.h"

#include <mirlo/secret_store.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mirlo::sign_in {

class OperationQueue;

class GoogleTokenStorage {
public:
  // The keychain service under which every client ID's entries are kept.
  static constexpr auto kDefaultService = "mirlo.google-sign-in";

  struct Loaded {
    std::optional<GoogleTokenData> tokens;  // nothing when none are stored
    QString error;                          // why the keychain could not be read, if it could not
  };

  explicit GoogleTokenStorage(QString clientId,
                              QString service = QString::fromLatin1(kDefaultService));
  ~GoogleTokenStorage();

  const QString& clientId() const { return clientId_; }

  QCoro::Task<Loaded> load() const;
  // Empty refreshToken keeps no refresh token. Returns an error text, or nothing on success.
  QCoro::Task<std::optional<QString>> save(GoogleTokenData tokens, QString refreshToken) const;
  // Nothing when no refresh token is stored; the keychain's error text when it cannot be read.
  QCoro::Task<SecretStore::ReadResult> readRefreshToken() const;
  // Drops the refresh token of this client ID only; its other token data stay.
  QCoro::Task<std::optional<QString>> removeRefreshToken() const;
  // Removes every token of this client ID.
  QCoro::Task<std::optional<QString>> clear() const;

private:
  QString entry(QStringView name) const;

  QString clientId_;
  SecretStore secrets_;
  std::unique_ptr<OperationQueue> queue_;
};

}  // namespace mirlo::sign_in
