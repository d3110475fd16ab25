// SPDX-License-Identifier: GPL-3.0-or-later
// The fastest swim of each event: of the races only, or of every swim.
#pragma once

#include "insights/swim_event.h"

#include <QtCore/QList>

namespace mirlo {

enum class BestsScope { RacesOnly, AllSwims };

struct PersonalBest {
  SwimEvent event;
  RecordRow swim;  // its date, kind, splits and final time
};

// One best per event, in event order. Of swims with the same final time the earlier date
// counts (the time was first swum then); of the same date, the one listed first.
QList<PersonalBest> personalBests(const QList<RecordRow>& swims, BestsScope scope);

}  // namespace mirlo
