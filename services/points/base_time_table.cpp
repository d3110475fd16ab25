// SPDX-License-Identifier: GPL-3.0-or-later
#include "base_time_table.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "mirlo/service/hundredths.h"

namespace mirlo::points {

// Parses a season's base times from JSON into a hash of hundredths and answers lookups from it.
// The table is filled in a local object and handed out only once the whole input has passed, so a
// caller never gets a half-read one. Storing and looking up go through the same key function,
// which is what makes them match.
std::optional<BaseTimeTable> BaseTimeTable::fromJson(const QByteArray& json, QString& error) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (!document.isObject()) {
    error = QStringLiteral("not a JSON object: %1").arg(parseError.errorString());
    return std::nullopt;
  }
  const QJsonObject root = document.object();
  BaseTimeTable table;
  // A missing or non-text value reads as an empty string; for the season that is refused below,
  // while the course may stay empty.
  table.season_ = root.value(QStringLiteral("season")).toString();
  table.course_ = root.value(QStringLiteral("course")).toString();
  if (table.season_.isEmpty()) {
    error = QStringLiteral("the table names no season");
    return std::nullopt;
  }
  // A missing or mistyped list becomes an empty array, which the check after the loop reports as
  // having no events.
  const QJsonArray events = root.value(QStringLiteral("events")).toArray();
  for (const QJsonValue& value : events) {
    const QJsonObject event = value.toObject();
    const QString style = event.value(QStringLiteral("style")).toString();
    const int distance = event.value(QStringLiteral("distance")).toInt();
    // Times must be JSON strings: a bare number reads as empty text here, which parseHundredths
    // refuses.
    const auto male = service::parseHundredths(event.value(QStringLiteral("male")).toString());
    const auto female = service::parseHundredths(event.value(QStringLiteral("female")).toString());
    if (style.isEmpty() || distance <= 0 || !male || !female || *male <= 0 || *female <= 0) {
      error = QStringLiteral("malformed event %1").arg(
          QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
      return std::nullopt;
    }
    // Both genders go in together, which eventCount relies on when it halves the hash size. A
    // repeated style and distance replaces the earlier times.
    table.hundredths_.insert(key(Gender::Male, style, distance), *male);
    table.hundredths_.insert(key(Gender::Female, style, distance), *female);
  }
  if (table.hundredths_.isEmpty()) {
    error = QStringLiteral("the table has no events");
    return std::nullopt;
  }
  return table;
}

std::optional<qint64> BaseTimeTable::baseTime(Gender gender, const QString& style, int distance) const {
  const auto found = hundredths_.constFind(key(gender, style, distance));
  if (found == hundredths_.cend())
    return std::nullopt;
  return *found;
}

// The slashes keep style and distance apart: without them style "1" at 150 and style "11" at 50
// would share a key.
QString BaseTimeTable::key(Gender gender, const QString& style, int distance) {
  return QStringLiteral("%1/%2/%3").arg(gender == Gender::Male ? u'm' : u'f').arg(style).arg(distance);
}

}  // namespace mirlo::points
