// SPDX-License-Identifier: GPL-3.0-or-later
// What the screens show for a record's codes and numbers: the translated kind and stroke, a
// swim time in the swimmers' notation (1'05"57), and the labels and counts of 50 m laps.
#pragma once

#include <QtCore/QString>

namespace mirlo {

class Translations;

// Kind codes as the record service stores them.
inline constexpr char kPracticeCode[] = "01";
inline constexpr char kRaceCode[] = "02";
inline constexpr char kOtherCode[] = "03";

inline constexpr int kLapMetres = 50;

// The kind's text ("Race" for "02"), "X" for any other code. Without a catalogue the texts come
// from the process-wide current one at the moment of the call.
QString transferIdToType(const QString& kindCode);
QString transferIdToType(const QString& kindCode, const Translations& texts);
// The stroke's text ("Freestyle" for "01"), "X" for any other code.
QString transferIdToStyle(const QString& styleCode);
QString transferIdToStyle(const QString& styleCode, const Translations& texts);

// Minutes, the minute mark ', two-digit seconds, the seconds mark " and two-digit hundredths;
// without minutes below one minute: 65.57 gives 1'05"57, 5.3 gives 05"30. The time is rounded
// to the nearest hundredth once and carries into seconds and minutes (59.995 gives 1'00"00).
// A negative time (a lap of splits that run backwards) is written as its size after a "-".
QString changeSecondToMinute(double seconds);

// "50m" for lap 0, "100m" for lap 1, ...
QString lapLabel(int lapIndex);

// The number of 50 m laps in a distance entry such as "100m" (every "m" removed, read as a
// decimal integer, divided by 50 and rounded down); 0 for an entry that is not a number.
int lapCount(const QString& distanceEntry);

}  // namespace mirlo
