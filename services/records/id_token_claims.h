// SPDX-License-Identifier: GPL-3.0-or-later
// The claims every Firebase ID token must carry for this project, signed or not.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

#include <chrono>
#include <optional>

namespace mirlo::records {

// The user ID (sub) when aud is projectId, iss is "https://securetoken.google.com/" +
// projectId, exp lies after now, iat and auth_time not after now and sub is a non-empty text
// of at most 128 characters. Otherwise nothing, with the reason. The times
// may be off by up to allowedSkew either way, as the issuer's clock and this one never agree
// exactly; each must be a time between 1970 and the year 9999.
std::optional<QString> checkIdTokenClaims(const QJsonObject& payload, const QString& projectId,
                                          const QDateTime& now, std::chrono::seconds allowedSkew,
                                          QString& reason);

}  // namespace mirlo::records
