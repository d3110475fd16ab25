// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as the record service's list answer, through decoding, the row
// checks, the newest-first sort and the split by kind. The decoder reads the JSON text itself, so
// Qt's document reader is the yardstick: what Qt refuses must be refused, and what is accepted
// must give the rows that Qt's reading of the same text gives.
#include "records/record_list.h"

#include <mirlo/debug_log.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// One row as read through Qt's document, or nothing when it is not a record row.
std::optional<mirlo::RecordRow> rowByQt(const QJsonValue& value) {
  const QJsonArray positions = value.toArray();
  if (positions.size() < 6) return std::nullopt;
  for (const int text : {0, 1, 2, 5})
    if (!positions.at(text).isString()) return std::nullopt;
  const double metres = positions.at(3).toDouble(-1);
  if (!positions.at(3).isDouble() || !(metres >= 1 && metres <= INT_MAX) || std::floor(metres) != metres)
    return std::nullopt;
  mirlo::RecordRow row;
  for (const QJsonValue time : positions.at(4).toArray()) {
    // A time past 10^11 s is no swim (the service takes under a billion minutes).
    if (!time.isDouble() || !(time.toDouble() >= 0 && time.toDouble() <= 1e11)) return std::nullopt;
    row.splitTimes.append(time.toDouble());
  }
  if (row.splitTimes.isEmpty()) return std::nullopt;
  row.date = positions.at(0).toString();
  row.kindCode = positions.at(1).toString();
  row.styleCode = positions.at(2).toString();
  row.distance = static_cast<int>(metres);
  row.recordId = positions.at(5).toString();
  return row;
}

// Qt's text values lose a byte order mark at their start (its UTF-8 conversion drops it); the
// decoder keeps it, as JSON does.
bool sameText(const QString& decoded, const QString& byQt) {
  return QStringView(decoded).sliced(decoded.startsWith(QChar(0xFEFF)) ? 1 : 0) == byQt;
}

bool sameRow(const mirlo::RecordRow& decoded, const mirlo::RecordRow& byQt) {
  return sameText(decoded.date, byQt.date) && sameText(decoded.kindCode, byQt.kindCode) &&
         sameText(decoded.styleCode, byQt.styleCode) && decoded.distance == byQt.distance &&
         decoded.splitTimes == byQt.splitTimes && sameText(decoded.recordId, byQt.recordId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lines about left-out rows would only slow the run down.
  static mirlo::DebugLogCapture quiet([](const QString&) {});
  const QByteArray answer = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  auto rows = mirlo::decodeRecordList(answer);
  const QJsonDocument document = QJsonDocument::fromJson(answer);
  const QJsonValue list = document.object().value(QLatin1String("data"));
  if (!document.isObject() || !list.isArray()) {
    if (rows) __builtin_trap();  // accepted what Qt refuses
    return 0;
  }
  if (!rows) return 0;  // stricter than Qt: "1.", ".5", unknown escapes, control characters
  qsizetype kept = 0;
  for (const QJsonValue value : list.toArray()) {
    const std::optional<mirlo::RecordRow> expected = rowByQt(value);
    if (!expected) continue;
    if (kept >= rows->size() || !sameRow(rows->at(kept), *expected)) __builtin_trap();
    ++kept;
  }
  if (kept != rows->size()) __builtin_trap();
  const mirlo::KindLists lists = mirlo::splitByKind(std::move(*rows));
  for (const auto* tab : {&lists.race, &lists.practice, &lists.other})
    for (const mirlo::RecordRow& row : *tab)
      if (row.splitTimes.isEmpty() || row.distance <= 0) __builtin_trap();
  return 0;
}
