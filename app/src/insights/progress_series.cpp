// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/progress_series.h"

#include <algorithm>
#include <limits>

namespace mirlo {

// Picks out one event's swims, orders them by date and walks them once, carrying the lowest time
// so far to mark personal bests.
QList<ProgressPoint> progressOf(const QList<RecordRow>& swims, const SwimEvent& event) {
  QList<const RecordRow*> ofEvent;
  for (const RecordRow& swim : swims)
    if (SwimEvent::of(swim) == event) ofEvent.append(&swim);
  std::stable_sort(ofEvent.begin(), ofEvent.end(),
                   [](const RecordRow* a, const RecordRow* b) { return a->date < b->date; });
  QList<ProgressPoint> points;
  points.reserve(ofEvent.size());
  // The largest qint64 makes the first swim a best. Only a strictly lower time counts after it:
  // 6557, 6557, 6550 gives true, false, true.
  qint64 bestSoFar = std::numeric_limits<qint64>::max();
  for (const RecordRow* swim : ofEvent) {
    const qint64 time = hundredthsOf(swim->finalTime());
    points.append({swim->date, swim->finalTime(), time < bestSoFar});
    bestSoFar = std::min(bestSoFar, time);
  }
  return points;
}

}  // namespace mirlo
