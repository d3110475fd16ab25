// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/record_list.h"

#include "records/formats.h"
#include "records/json_reader.h"

#include <mirlo/debug_log.h>

#include <QtCore/QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace mirlo {
namespace {

constexpr int kRowPositions = 6;
// The record service takes times under a billion minutes (about 6 * 10^10 s): a longer time is no
// swim, and a far longer one, counted in hundredths (bests, progress, points), would overflow
// and rank as the fastest.
constexpr double kMostSeconds = 1e11;

// What a row's positions held, read in one pass; checked once the row's end is reached.
struct RowReading {
  std::optional<QString> date, kind, style, id;
  std::optional<double> distance;
  std::optional<bool> splitsAreNumbers;  // nothing when the splits are not an array
  int positions = 0;
};

std::optional<QString> readStringAt(JsonReader& reader) {
  if (reader.peek() == '"') return reader.readString();
  reader.skipValue();
  return std::nullopt;
}

std::optional<double> readNumberAt(JsonReader& reader) {
  const char next = reader.peek();
  if (next == '-' || (next >= '0' && next <= '9')) return reader.readNumber();
  reader.skipValue();
  return std::nullopt;
}

// Reads a split list into times: whether all its elements are numbers, nothing when it is not an
// array.
std::optional<bool> readSplits(JsonReader& reader, QList<double>& times) {
  if (reader.peek() != '[') {
    reader.skipValue();
    return std::nullopt;
  }
  reader.take('[');
  bool numbers = true;
  for (bool first = true; reader.nextIn(']', first); first = false) {
    const std::optional<double> seconds = readNumberAt(reader);
    numbers = numbers && seconds;
    if (numbers) times.append(*seconds);
  }
  return numbers;
}

// Why the reading is not a record row; empty when it is one, with the row filled in.
QString checkRow(RowReading& reading, RecordRow& row) {
  if (reading.positions < kRowPositions) return QStringLiteral("fewer than six positions");
  if (!reading.date || !reading.kind || !reading.style || !reading.id)
    return QStringLiteral("date, kind, style and ID must be texts");
  const double metres = reading.distance.value_or(-1);
  if (!(metres >= 1 && metres <= INT_MAX) || std::floor(metres) != metres)
    return QStringLiteral("the distance is not a positive integer");
  if (!reading.splitsAreNumbers || (*reading.splitsAreNumbers && row.splitTimes.isEmpty()))
    return QStringLiteral("no split times");
  const auto notSeconds = [](double seconds) { return !(seconds >= 0 && seconds <= kMostSeconds); };
  if (!*reading.splitsAreNumbers || std::any_of(row.splitTimes.cbegin(), row.splitTimes.cend(), notSeconds))
    return QStringLiteral("a split time is not a number of seconds");
  row.date = std::move(*reading.date);
  row.kindCode = std::move(*reading.kind);
  row.styleCode = std::move(*reading.style);
  row.distance = static_cast<int>(metres);
  row.recordId = std::move(*reading.id);
  return {};
}

// Reads one element of "data"; why it is not a record row, empty when it is one.
QString readRow(JsonReader& reader, RecordRow& row) {
  if (reader.peek() != '[') {
    reader.skipValue();
    return QStringLiteral("not an array");
  }
  reader.take('[');
  RowReading reading;
  for (bool first = true; reader.nextIn(']', first); first = false) {
    switch (reading.positions++) {
      case 0: reading.date = readStringAt(reader); break;
      case 1: reading.kind = readStringAt(reader); break;
      case 2: reading.style = readStringAt(reader); break;
      case 3: reading.distance = readNumberAt(reader); break;
      case 4: reading.splitsAreNumbers = readSplits(reader, row.splitTimes); break;
      case 5: reading.id = readStringAt(reader); break;
      default: reader.skipValue();
    }
  }
  return checkRow(reading, row);
}

// The rows of a "data" array, and why each left-out row was left out.
QList<RecordRow> readRows(JsonReader& reader, QStringList& faults) {
  QList<RecordRow> rows;
  reader.take('[');
  for (int index = 0; reader.nextIn(']', index == 0); ++index) {
    RecordRow row;
    const QString fault = readRow(reader, row);
    if (fault.isEmpty())
      rows.append(std::move(row));
    else
      faults.append(QStringLiteral("Record row %1 left out: %2").arg(index).arg(fault));
  }
  return rows;
}

}  // namespace

std::optional<QList<RecordRow>> decodeRecordList(const QByteArray& answer) {
  // One pass over the text, without a document in between: the rows are built as they are read.
  JsonReader reader(answer);
  std::optional<QList<RecordRow>> rows;
  QStringList faults;
  if (!reader.take('{')) return std::nullopt;
  for (bool first = true; reader.nextIn('}', first); first = false) {
    const std::optional<QString> key = reader.readString();
    if (!reader.take(':')) break;
    // With a key given twice the last value counts, as in a JSON object read by Qt.
    if (*key != QLatin1String("data")) {
      reader.skipValue();
    } else if (reader.peek() == '[') {
      faults.clear();
      rows = readRows(reader, faults);
    } else {
      reader.skipValue();
      rows.reset();
    }
  }
  // Nothing of an answer that is not JSON throughout is shown, nor said about its rows.
  if (!reader.finished()) return std::nullopt;
  for (const QString& fault : faults) debugLog(fault);
  return rows;
}

namespace {

// The rows' positions, newest first. Stable, so that swims of one day keep the service's order;
// the positions are sorted rather than the rows, which are slow to move. The dates are copied
// side by side first: each comparison then reads neighbouring memory instead of two strings
// anywhere on the heap, which makes a long list's sort several times faster. They compare as
// QString does, by UTF-16 code units.
std::vector<qsizetype> newestFirstOrder(const QList<RecordRow>& rows) {
  std::u16string dates;
  std::vector<qsizetype> starts;
  starts.reserve(rows.size() + 1);
  for (const RecordRow& row : rows) {
    starts.push_back(static_cast<qsizetype>(dates.size()));
    dates.append(reinterpret_cast<const char16_t*>(row.date.utf16()), row.date.size());
  }
  starts.push_back(static_cast<qsizetype>(dates.size()));
  const std::u16string_view all(dates);
  const auto dateAt = [&](qsizetype position) {
    return all.substr(starts[position], starts[position + 1] - starts[position]);
  };
  std::vector<qsizetype> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return dateAt(a) > dateAt(b); });
  return order;
}

}  // namespace

QList<RecordRow> newestFirst(const QList<RecordRow>& rows) {
  QList<RecordRow> sorted;
  sorted.reserve(rows.size());
  // Copied, not moved: the rows may be shared (the last list answer's are kept), and moving out
  // of a shared list would copy all of it first.
  for (const qsizetype position : newestFirstOrder(rows)) sorted.append(rows[position]);
  return sorted;
}

KindLists splitByKind(const QList<RecordRow>& rows) {
  KindLists lists;
  // Each row goes straight into its list, copied for the reason newestFirst gives.
  for (const qsizetype position : newestFirstOrder(rows)) {
    const RecordRow& row = rows[position];
    if (row.kindCode == QLatin1String(kRaceCode))
      lists.race.append(row);
    else if (row.kindCode == QLatin1String(kPracticeCode))
      lists.practice.append(row);
    else if (row.kindCode == QLatin1String(kOtherCode))
      lists.other.append(row);
    else
      debugLog(u"Error occured");
  }
  return lists;
}

}  // namespace mirlo
