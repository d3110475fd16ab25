// SPDX-License-Identifier: GPL-3.0-or-later
#include "jwt.h"

#include <QtCore/QJsonDocument>

namespace mirlo::records {
namespace {
// Splits a compact token at its dots and decodes the parts, judging their form only; the signature
// is decoded but not verified. Both helpers return nothing on failure, so decodeJwt can test all
// three results at once. The abort flag makes a stray character fail the part, where the default
// would skip it.
std::optional<QByteArray> fromBase64Url(const QByteArray& part) {
  auto decoded = QByteArray::fromBase64Encoding(
      part, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    return std::nullopt;
  return std::move(decoded.decoded);
}

std::optional<QJsonObject> jsonObject(const QByteArray& part) {
  const auto bytes = fromBase64Url(part);
  if (!bytes)
    return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(*bytes);
  if (!document.isObject())
    return std::nullopt;
  return document.object();
}
}  // namespace

std::optional<Jwt> decodeJwt(const QByteArray& token) {
  const QList<QByteArray> parts = token.split('.');
  // Only the signature may be empty, as in "header.payload.", the form of an unsigned token.
  if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
    return std::nullopt;
  auto header = jsonObject(parts[0]);
  auto payload = jsonObject(parts[1]);
  auto signature = fromBase64Url(parts[2]);
  if (!header || !payload || !signature)
    return std::nullopt;
  return Jwt{std::move(*header), std::move(*payload), parts[0] + '.' + parts[1], std::move(*signature)};
}

}  // namespace mirlo::records
