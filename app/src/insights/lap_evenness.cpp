// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/lap_evenness.h"

#include <cmath>

namespace mirlo {

// Turns the cumulative splits into laps and measures how far they stray from their mean. The
// deviation takes a second pass because it needs the finished mean: laps of 33 and 35 give a mean
// of 34 and a deviation of 1. The swim must have at least one split and a distance above zero,
// since the first lap is read and both numbers are divided by.
LapEvenness lapEvennessOf(const RecordRow& swim) {
  LapEvenness evenness;
  const QList<double>& splits = swim.splitTimes;
  evenness.pacePer100 = swim.finalTime() / swim.distance * 100.0;
  QList<double> laps;
  laps.reserve(splits.size());
  for (qsizetype i = 0; i < splits.size(); ++i) laps.append(i == 0 ? splits[0] : splits[i] - splits[i - 1]);
  double sum = 0;
  for (qsizetype i = 0; i < laps.size(); ++i) {
    sum += laps[i];
    // Both indexes start at lap 0, so the first lap is the one to beat and needs no special case.
    if (laps[i] < laps[evenness.fastestLap]) evenness.fastestLap = static_cast<int>(i);
    if (laps[i] > laps[evenness.slowestLap]) evenness.slowestLap = static_cast<int>(i);
  }
  evenness.meanLap = sum / laps.size();
  double squares = 0;
  for (const double lap : laps) squares += (lap - evenness.meanLap) * (lap - evenness.meanLap);
  // The laps are all the laps of the swim, not a sample of them.
  evenness.lapDeviation = std::sqrt(squares / laps.size());
  evenness.fastestLapTime = laps[evenness.fastestLap];
  evenness.slowestLapTime = laps[evenness.slowestLap];
  return evenness;
}

}  // namespace mirlo
