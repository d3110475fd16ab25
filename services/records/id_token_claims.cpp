// SPDX-License-Identifier: GPL-3.0-or-later
#include "id_token_claims.h"

namespace mirlo::records {
namespace {
// Checks the claims of a decoded token payload in the order aud, iss, exp, iat, auth_time, sub,
// and returns the user ID or the reason for the first failure. Times are compared in whole seconds
// since the epoch, with the skew widening the accepted window. No signature is looked at here, so
// a result says only that the claims fit.
constexpr double kLatestSeconds = 253402300799.0;  // 9999-12-31 23:59:59 UTC

// Seconds since the epoch when value is a JSON number within the bounds; casting a number
// beyond what qint64 holds would be undefined.
std::optional<qint64> epochSeconds(const QJsonValue& value) {
  if (!value.isDouble())
    return std::nullopt;
  const double seconds = value.toDouble();
  if (!(seconds >= 0 && seconds <= kLatestSeconds))
    return std::nullopt;
  // Drops a fraction: 1700000000.9 becomes 1700000000. The upper bound lies far below the limit of
  // qint64, which leaves room to add the skew.
  return static_cast<qint64>(seconds);
}
}  // namespace

std::optional<QString> checkIdTokenClaims(const QJsonObject& payload, const QString& projectId,
                                          const QDateTime& now, std::chrono::seconds allowedSkew,
                                          QString& reason) {
  const qint64 nowSeconds = now.toSecsSinceEpoch();
  const qint64 skew = allowedSkew.count();
  if (payload.value(QStringLiteral("aud")).toString() != projectId) {
    reason = QStringLiteral("token for another project (aud)");
    return std::nullopt;
  }
  if (payload.value(QStringLiteral("iss")).toString() !=
      QStringLiteral("https://securetoken.google.com/") + projectId) {
    reason = QStringLiteral("token from another issuer (iss)");
    return std::nullopt;
  }
  const auto expires = epochSeconds(payload.value(QStringLiteral("exp")));
  // With exp 1000 and a skew of 60, the token passes up to second 1059 and is refused from 1060
  // on.
  if (!expires || *expires + skew <= nowSeconds) {
    reason = QStringLiteral("token expired (exp)");
    return std::nullopt;
  }
  const auto issued = epochSeconds(payload.value(QStringLiteral("iat")));
  // With iat 1000 and a skew of 60, the token passes from second 940 on. A missing iat gets the
  // same reason as a future one.
  if (!issued || *issued > nowSeconds + skew) {
    reason = QStringLiteral("token issued in the future (iat)");
    return std::nullopt;
  }
  // Firebase records every sign-in; a token without one did not come from it.
  const auto signedIn = epochSeconds(payload.value(QStringLiteral("auth_time")));
  if (!signedIn || *signedIn > nowSeconds + skew) {
    reason = QStringLiteral("sign-in time missing or in the future (auth_time)");
    return std::nullopt;
  }
  const QJsonValue subject = payload.value(QStringLiteral("sub"));
  // The size counts UTF-16 units, so a character outside the basic plane counts as two.
  if (!subject.isString() || subject.toString().isEmpty() || subject.toString().size() > 128) {
    reason = QStringLiteral("token names no user (sub)");
    return std::nullopt;
  }
  return subject.toString();
}

}  // namespace mirlo::records
