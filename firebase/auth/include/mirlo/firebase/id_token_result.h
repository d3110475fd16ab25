// SPDX-License-Identifier: GPL-3.0-or-later
// An ID token with what it says about itself.
#pragma once

#include <mirlo/firebase/export.h>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace mirlo::firebase {

struct IdTokenResult {
  QString token;
  QDateTime expirationTime;  // UTC, from the token's "exp"
  QDateTime issuedAtTime;    // UTC, from "iat"
  QDateTime authTime;        // UTC, from "auth_time"; invalid when absent
  QString signInProvider;    // "firebase" . "sign_in_provider", for example "google.com"
  QVariantMap claims;        // every claim of the token's payload

  // Reads the payload of a JWT; nothing when token is not one.
  MIRLO_FIREBASE_AUTH_EXPORT static std::optional<IdTokenResult> fromToken(const QString& token);
};

}  // namespace mirlo::firebase
