// The claims every Firebase ID token must carry for this project, signed or not.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

#include <optional>

namespace mirlo::records {

// The user ID (sub) when aud is projectId, iss is "https://securetoken.google.com/" +
// projectId, exp lies after now, iat (and auth_time, when present) not after now and sub is
// a non-empty text of at most 128 characters. Otherwise nothing, with the reason.
std::optional<QString> checkIdTokenClaims(const QJsonObject& payload, const QString& projectId,
                                          const QDateTime& now, QString& reason);

}  // namespace mirlo::records
