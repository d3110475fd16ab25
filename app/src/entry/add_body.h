// SPDX-License-Identifier: GPL-3.0-or-later
// A swim as the entry form holds it, the add body the record service takes for it, and the
// lap times in seconds that the form reads from its lap grid.
#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace mirlo {

// Enough 50 m laps for 1500 m.
inline constexpr int kLapRows = 30;

// [minutes, seconds, hundredths] of the elapsed time at the end of a lap, as typed.
using LapRow = std::array<QString, 3>;
using LapGrid = std::array<LapRow, kLapRows>;

struct RecordEntry {
  QString style;     // style code, "01" to "05"
  QString type;      // kind code, "01" to "03"
  QString distance;  // distance entry, "50m" to "1500m"
  QDate date;
  LapGrid lapGrid;
};

// {"date", "distance", "lapTime", "style", "type"} in that order, as compact JSON. "lapTime"
// is the whole grid, rows past the distance included.
QString encodeAddBody(const RecordEntry& entry);

// minutes × 60 + seconds + hundredths × 0.01 (a hundredths text of "5" is 0.05 s); nothing
// when a text is empty or holds anything but digits.
std::optional<double> lapSeconds(const LapRow& row);

}  // namespace mirlo
