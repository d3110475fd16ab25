// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/firebase/id_token_result.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace mirlo::firebase {
namespace {
// Splits a three-part token, decodes the middle part as JSON and copies its claims out, turning
// seconds since the epoch into UTC times. A claim that is missing or not a number becomes an
// invalid QDateTime, which fromToken accepts for auth_time but not for exp or iat.
QDateTime fromSeconds(const QVariant& value) {
  bool ok = false;
  const qint64 seconds = value.toLongLong(&ok);
  return ok ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime();
}
}  // namespace

std::optional<IdTokenResult> IdTokenResult::fromToken(const QString& token) {
  const QStringList parts = token.split(QLatin1Char('.'));
  // The split keeps empty parts, so "a.b." with an empty third part still counts as three.
  if (parts.size() != 3) return std::nullopt;
  // A character outside the base64url alphabet makes the result empty here; without the abort flag
  // it would be skipped.
  const auto payload = QByteArray::fromBase64Encoding(
      parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                               QByteArray::AbortOnBase64DecodingErrors);
  if (!payload) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(*payload, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;

  IdTokenResult result;
  result.token = token;
  result.claims = document.object().toVariantMap();
  result.expirationTime = fromSeconds(result.claims.value(QStringLiteral("exp")));
  result.issuedAtTime = fromSeconds(result.claims.value(QStringLiteral("iat")));
  result.authTime = fromSeconds(result.claims.value(QStringLiteral("auth_time")));
  result.signInProvider = result.claims.value(QStringLiteral("firebase"))
                              .toMap()
                              .value(QStringLiteral("sign_in_provider"))
                              .toString();
  if (!result.expirationTime.isValid() || !result.issuedAtTime.isValid()) return std::nullopt;
  return result;
}

}  // namespace mirlo::firebase
