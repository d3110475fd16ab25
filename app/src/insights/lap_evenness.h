// SPDX-License-Identifier: GPL-3.0-or-later
// Pace and evenness of one swim: where a race held and where it fell apart.
#pragma once

#include "records/record_row.h"

namespace mirlo {

struct LapEvenness {
  double pacePer100 = 0;      // seconds per 100 m over the whole swim
  double meanLap = 0;         // seconds per 50 m lap
  double lapDeviation = 0;    // standard deviation of the 50 m laps, seconds (0 for one lap)
  int fastestLap = 0;         // index of the fastest lap (the first of equals)
  int slowestLap = 0;         // index of the slowest lap (the first of equals)
  double fastestLapTime = 0;
  double slowestLapTime = 0;
};

// From the swim's cumulative 50 m splits; the laps are their differences.
LapEvenness lapEvennessOf(const RecordRow& swim);

}  // namespace mirlo
