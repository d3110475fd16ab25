// SPDX-License-Identifier: GPL-3.0-or-later
// Where the progress chart draws an event's swims: every coordinate between 0 and 1 across the
// plot (x from the first date to the last, y from the fastest time at the top to the slowest at
// the bottom, so that getting faster climbs), with the axes' ticks and their labels. The page
// scales it to the size it lays out.
#pragma once

#include "insights/progress_series.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtGui/QPolygonF>

namespace mirlo {

struct ChartTick {
  double at = 0;  // along its axis, 0 to 1
  QString label;
};

struct ProgressChartGeometry {
  QPolygonF line;                 // every swim, oldest first
  QPolygonF bestLine;             // the best time so far: a staircase that steps at each best
  QList<QPointF> bestPoints;      // the swims that set a personal best
  QList<ChartTick> timeTicks;     // y; labelled as swim times (1'05"00)
  QList<ChartTick> dateTicks;     // x; labelled "yyyy/MM"
};

// Nothing to draw for no points; a point whose date is no day is left out. One date, or one
// time, is drawn in the middle of its axis.
ProgressChartGeometry chartOf(const QList<ProgressPoint>& points);

}  // namespace mirlo
