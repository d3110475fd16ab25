// SPDX-License-Identifier: GPL-3.0-or-later
// An event's final times over the dates they were swum, with the personal-best steps marked:
// what the progress chart draws.
#pragma once

#include "insights/swim_event.h"

#include <QtCore/QList>

namespace mirlo {

struct ProgressPoint {
  QString date;          // "yyyy/MM/dd"
  double finalTime = 0;  // seconds
  bool personalBest = false;  // faster than every swim of the event before it
};

// The swims of event from the oldest date to the newest; swims of one date in the order listed.
QList<ProgressPoint> progressOf(const QList<RecordRow>& swims, const SwimEvent& event);

}  // namespace mirlo
