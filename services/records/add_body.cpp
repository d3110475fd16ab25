// SPDX-License-Identifier: GPL-3.0-or-later
#include "add_body.h"

#include <QtCore/QDate>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

namespace mirlo::records {
namespace {
// Turns a JSON request body into a Swim, checking its members in a fixed order and stopping at the
// first that fails, with a message in error. A missing member, or one of another type, reads as an
// empty text or array and so fails the check made for it. The small helpers each settle one shape
// (a run of digits, a calendar day, the lap grid), and parseAddBody joins them. Lap times are
// cumulative, so each is compared with the one before it.
constexpr int kLapRows = 30;
// The lap count is distance / 50: 2 for 100m and 30 for 1500m. The longest distance thus uses
// exactly kLapRows rows, and a longer one in kDistances would index past the grid.
constexpr int kLapLength = 50;
// Minutes have no limit on the form; this one keeps every time exact as a JSON number.
constexpr qint64 kMostMinutes = 1'000'000'000;

const QStringList kDistances = {QStringLiteral("50m"),  QStringLiteral("100m"), QStringLiteral("200m"),
                                QStringLiteral("400m"), QStringLiteral("800m"), QStringLiteral("1500m")};
const QStringList kStyles = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                             QStringLiteral("04"), QStringLiteral("05")};
const QStringList kKinds = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

// Accepts only a JSON string, since toString() gives an empty text for a bare number such as 5.
// Twelve digits fit qint64, so the conversion cannot overflow; leading zeros are fine ("05" is 5),
// and below itself is refused.
std::optional<qint64> wholeNumber(const QJsonValue& value, qint64 below) {
  // Anchored at the very end: "$" would also match before a final line feed.
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,12}")));
  const QString text = value.toString();
  if (!digits.match(text).hasMatch())
    return std::nullopt;
  const qint64 number = text.toLongLong();
  if (number >= below)
    return std::nullopt;
  return number;
}

bool isDay(const QString& text) {
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}/[0-9]{2}/[0-9]{2}")));
  // The pattern fixes the width of each part, and the date parser then refuses days the calendar
  // lacks: 2023/02/29 matches the pattern but is no valid date.
  return pattern.match(text).hasMatch() && QDate::fromString(text, u"yyyy/MM/dd").isValid();
}

// 30 rows of 3 texts, whatever they hold.
bool isLapGrid(const QJsonValue& value) {
  const QJsonArray rows = value.toArray();
  if (!value.isArray() || rows.size() != kLapRows)
    return false;
  for (const QJsonValue& row : rows) {
    const QJsonArray fields = row.toArray();
    if (!row.isArray() || fields.size() != 3)
      return false;
    for (const QJsonValue& field : fields)
      if (!field.isString())
        return false;
  }
  return true;
}
}  // namespace

std::optional<Swim> parseAddBody(const QByteArray& body, QString& error) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
  if (!document.isObject()) {
    error = QStringLiteral("the body must be a JSON object");
    return std::nullopt;
  }
  const QJsonObject object = document.object();
  Swim swim;
  swim.date = object.value(QStringLiteral("date")).toString();
  if (!isDay(swim.date)) {
    error = QStringLiteral("date must be a real day written yyyy/MM/dd");
    return std::nullopt;
  }
  const QString distance = object.value(QStringLiteral("distance")).toString();
  if (!kDistances.contains(distance)) {
    error = QStringLiteral("distance must be one of 50m, 100m, 200m, 400m, 800m, 1500m");
    return std::nullopt;
  }
  // The list check above guarantees digits followed by one "m", so dropping the last character
  // leaves a number: "100m" gives 100.
  swim.distance = distance.chopped(1).toInt();
  swim.style = object.value(QStringLiteral("style")).toString();
  if (!kStyles.contains(swim.style)) {
    error = QStringLiteral("style must be one of the codes 01 to 05");
    return std::nullopt;
  }
  swim.kind = object.value(QStringLiteral("type")).toString();
  if (!kKinds.contains(swim.kind)) {
    error = QStringLiteral("type must be one of the codes 01 to 03");
    return std::nullopt;
  }
  const QJsonValue grid = object.value(QStringLiteral("lapTime"));
  if (!isLapGrid(grid)) {
    error = QStringLiteral("lapTime must be 30 rows of 3 texts");
    return std::nullopt;
  }
  const QJsonArray rows = grid.toArray();
  qint64 previous = 0;
  // Only the rows the distance needs are read as times. For 100m these are the first two; the
  // other 28 may hold any text.
  for (int lap = 0; lap < swim.distance / kLapLength; ++lap) {
    const QJsonArray row = rows[lap].toArray();
    const auto minutes = wholeNumber(row[0], kMostMinutes);
    // Seconds may run to 99, not 59, so a time can be written as 0 minutes 75 seconds.
    const auto seconds = wholeNumber(row[1], 100);
    const auto hundredths = wholeNumber(row[2], 100);
    if (!minutes || !seconds || !hundredths) {
      error = QStringLiteral("lap %1 needs minutes and seconds and hundredths below 100, as digits")
                  .arg(lap + 1);
      return std::nullopt;
    }
    // In hundredths: 1 minute, 5 seconds and 30 hundredths give 6000 + 500 + 30 = 6530.
    const qint64 elapsed = *minutes * 6000 + *seconds * 100 + *hundredths;
    // As previous starts at 0, this also refuses a first lap of zero.
    if (elapsed <= previous) {
      error = QStringLiteral("the elapsed time at lap %1 must be later than the one before").arg(lap + 1);
      return std::nullopt;
    }
    swim.splitHundredths.append(elapsed);
    previous = elapsed;
  }
  return swim;
}

}  // namespace mirlo::records
