#include "record_list.h"

#include "formats.h"

#include <mirlo/debug_log.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <climits>
#include <cmath>

namespace mirlo {
namespace {

constexpr qsizetype kRowPositions = 6;

// Why row is not a record row; empty when it is one, with the row filled in.
QString readRow(const QJsonValue& value, RecordRow& row) {
  if (!value.isArray()) return QStringLiteral("not an array");
  const QJsonArray positions = value.toArray();
  if (positions.size() < kRowPositions) return QStringLiteral("fewer than six positions");
  const QJsonValue date = positions.at(0), kind = positions.at(1), style = positions.at(2),
                   distance = positions.at(3), splits = positions.at(4), id = positions.at(5);
  if (!date.isString() || !kind.isString() || !style.isString() || !id.isString())
    return QStringLiteral("date, kind, style and ID must be texts");
  const double metres = distance.toDouble(-1);
  if (!distance.isDouble() || !(metres >= 1 && metres <= INT_MAX) || std::floor(metres) != metres)
    return QStringLiteral("the distance is not a positive integer");
  if (!splits.isArray() || splits.toArray().isEmpty()) return QStringLiteral("no split times");
  const QJsonArray times = splits.toArray();
  row.splitTimes.reserve(times.size());
  for (const QJsonValue time : times) {
    const double seconds = time.toDouble(-1);
    if (!time.isDouble() || !std::isfinite(seconds) || seconds < 0)
      return QStringLiteral("a split time is not a number of seconds");
    row.splitTimes.append(seconds);
  }
  row.date = date.toString();
  row.kindCode = kind.toString();
  row.styleCode = style.toString();
  row.distance = static_cast<int>(metres);
  row.recordId = id.toString();
  return {};
}

}  // namespace

std::optional<QList<RecordRow>> decodeRecordList(const QByteArray& answer) {
  const QJsonDocument document = QJsonDocument::fromJson(answer);
  const QJsonValue data = document.object().value(QLatin1String("data"));
  if (!document.isObject() || !data.isArray()) return std::nullopt;
  const QJsonArray values = data.toArray();
  QList<RecordRow> rows;
  rows.reserve(values.size());
  for (qsizetype i = 0; i < values.size(); ++i) {
    RecordRow row;
    const QString fault = readRow(values.at(i), row);
    if (fault.isEmpty())
      rows.append(std::move(row));
    else
      debugLog(QStringLiteral("Record row %1 left out: %2").arg(i).arg(fault));
  }
  return rows;
}

KindLists splitByKind(QList<RecordRow> rows) {
  // Stable, so that swims of one day keep the service's order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RecordRow& a, const RecordRow& b) { return a.date > b.date; });
  KindLists lists;
  for (RecordRow& row : rows) {
    if (row.kindCode == QLatin1String(kRaceCode))
      lists.race.append(std::move(row));
    else if (row.kindCode == QLatin1String(kPracticeCode))
      lists.practice.append(std::move(row));
    else if (row.kindCode == QLatin1String(kOtherCode))
      lists.other.append(std::move(row));
    else
      debugLog(u"Error occured");
  }
  return lists;
}

}  // namespace mirlo
