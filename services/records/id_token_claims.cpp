#include "id_token_claims.h"

namespace mirlo::records {
namespace {
// Seconds since the epoch when value is a JSON number.
std::optional<qint64> epochSeconds(const QJsonValue& value) {
  if (!value.isDouble())
    return std::nullopt;
  return static_cast<qint64>(value.toDouble());
}
}  // namespace

std::optional<QString> checkIdTokenClaims(const QJsonObject& payload, const QString& projectId,
                                          const QDateTime& now, QString& reason) {
  const qint64 nowSeconds = now.toSecsSinceEpoch();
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
  if (!expires || *expires <= nowSeconds) {
    reason = QStringLiteral("token expired (exp)");
    return std::nullopt;
  }
  const auto issued = epochSeconds(payload.value(QStringLiteral("iat")));
  if (!issued || *issued > nowSeconds) {
    reason = QStringLiteral("token issued in the future (iat)");
    return std::nullopt;
  }
  const QJsonValue authTime = payload.value(QStringLiteral("auth_time"));
  if (!authTime.isUndefined() && (!epochSeconds(authTime) || *epochSeconds(authTime) > nowSeconds)) {
    reason = QStringLiteral("sign-in time in the future (auth_time)");
    return std::nullopt;
  }
  const QJsonValue subject = payload.value(QStringLiteral("sub"));
  if (!subject.isString() || subject.toString().isEmpty() || subject.toString().size() > 128) {
    reason = QStringLiteral("token names no user (sub)");
    return std::nullopt;
  }
  return subject.toString();
}

}  // namespace mirlo::records
