// SPDX-License-Identifier: GPL-3.0-or-later
// An event of the swim log, a stroke over a distance, and how swims of one event compare: by
// their final times to the hundredth, as they are shown.
#pragma once

#include "records/record_row.h"

#include <QtCore/QString>
#include <QtCore/QtNumeric>

#include <cmath>
#include <tuple>

namespace mirlo {

struct SwimEvent {
  QString styleCode;
  int distance = 0;  // metres

  static SwimEvent of(const RecordRow& swim) { return {swim.styleCode, swim.distance}; }
  friend bool operator==(const SwimEvent& a, const SwimEvent& b) {
    return a.styleCode == b.styleCode && a.distance == b.distance;
  }
  // Strokes in code order, then distances from short to long.
  friend bool operator<(const SwimEvent& a, const SwimEvent& b) {
    return std::tie(a.styleCode, a.distance) < std::tie(b.styleCode, b.distance);
  }
};

// "Freestyle 100m", the stroke in the current language.
QString eventName(const SwimEvent& event);

// A time in whole hundredths of a second, rounded once: 65.569999 and 65.57 are the same swim.
inline qint64 hundredthsOf(double seconds) { return std::llround(seconds * 100.0); }

}  // namespace mirlo
