// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/google_tokens.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace mirlo::sign_in {
namespace {
// Bumped when the record's shape changes, so that an older record is ignored, not misread.
constexpr int kRecordVersion = 2;
}  // namespace

QByteArray GoogleTokenData::recordWithoutTokens() const {
  const QJsonObject profileJson{{"id", profile.id},
                                {"email", profile.email},
                                {"displayName", profile.displayName},
                                {"photoUrl", profile.photoUrl}};
  // The expiry is written in UTC so that it names the same moment after a change of time zone:
  // 12:00 at UTC+2 is stored as 10:00:00.000Z.
  const QJsonObject record{{"version", kRecordVersion},
                           {"expiry", expiry.toUTC().toString(Qt::ISODateWithMs)},
                           {"scopes", QJsonArray::fromStringList(scopes)},
                           {"profile", profileJson}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

std::optional<GoogleTokenData> GoogleTokenData::fromRecordWithoutTokens(const QByteArray& bytes) {
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  const QJsonObject record = document.object();
  // Bytes that are not JSON give a document without an object, and a missing version reads as 0;
  // both are turned away here.
  if (!document.isObject() || record.value("version").toInt() != kRecordVersion) return {};
  GoogleTokenData tokens;
  // Text that cannot be parsed gives an invalid date, which Qt orders before every valid one, so
  // signIn treats such a set as expired.
  tokens.expiry = QDateTime::fromString(record.value("expiry").toString(), Qt::ISODateWithMs);
  for (const QJsonValue& scope : record.value("scopes").toArray()) {
    tokens.scopes.append(scope.toString());
  }
  const QJsonObject profile = record.value("profile").toObject();
  // Missing fields become empty strings; they do not make the record invalid.
  tokens.profile = {profile.value("id").toString(), profile.value("email").toString(),
                    profile.value("displayName").toString(), profile.value("photoUrl").toString()};
  return tokens;
}

}  // namespace mirlo::sign_in
