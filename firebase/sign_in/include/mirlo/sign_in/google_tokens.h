// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop Google sign-in client keeps between runs for one OAuth client ID.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace mirlo::sign_in {

// The signed-in person as the ID token describes them; not secret, but kept with the tokens.
struct GoogleUserProfile {
  QString id;  // the stable subject identifier
  QString email;
  QString displayName;
  QString photoUrl;

  friend bool operator==(const GoogleUserProfile&, const GoogleUserProfile&) = default;
};

// Everything but the refresh token, which is kept apart so that it can be dropped alone.
struct GoogleTokenData {
  QString accessToken;
  QString idToken;
  QDateTime expiry;  // when the access token and the ID token stop being accepted
  QStringList scopes;
  GoogleUserProfile profile;

  friend bool operator==(const GoogleTokenData&, const GoogleTokenData&) = default;

  // Expiry, scopes and profile as JSON, without the two tokens: each token is kept in an entry of
  // its own, as a keychain entry is small on some systems (2560 bytes on Windows).
  QByteArray recordWithoutTokens() const;
  // Nothing when bytes is not a record this client wrote; the tokens are left empty.
  static std::optional<GoogleTokenData> fromRecordWithoutTokens(const QByteArray& bytes);
};

}  // namespace mirlo::sign_in
