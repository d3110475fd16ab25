// SPDX-License-Identifier: GPL-3.0-or-later
// The three parts of a compact JSON Web Token, decoded but not yet trusted.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>

#include <optional>

namespace mirlo::records {

struct Jwt {
  QJsonObject header;
  QJsonObject payload;
  QByteArray signingInput;  // "<header>.<payload>" as sent: what the signature covers
  QByteArray signature;     // raw bytes; empty for an unsigned token
};

// Nothing unless token is three base64url parts whose first two are JSON objects.
std::optional<Jwt> decodeJwt(const QByteArray& token);

}  // namespace mirlo::records
