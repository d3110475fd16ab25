// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/personal_bests.h"

#include "records/formats.h"

#include <map>

namespace mirlo {
namespace {

// Faster first; of equal times the earlier date. Equal ranks keep the swim listed first.
bool ranksBefore(const RecordRow& a, const RecordRow& b) {
  const qint64 timeA = hundredthsOf(a.finalTime());
  const qint64 timeB = hundredthsOf(b.finalTime());
  return timeA != timeB ? timeA < timeB : a.date < b.date;
}

}  // namespace

QList<PersonalBest> personalBests(const QList<RecordRow>& swims, BestsScope scope) {
  std::map<SwimEvent, const RecordRow*> best;
  for (const RecordRow& swim : swims) {
    if (scope == BestsScope::RacesOnly && swim.kindCode != QLatin1String(kRaceCode)) continue;
    const RecordRow*& held = best[SwimEvent::of(swim)];
    if (!held || ranksBefore(swim, *held)) held = &swim;
  }
  QList<PersonalBest> bests;
  bests.reserve(static_cast<qsizetype>(best.size()));
  for (const auto& [event, swim] : best) bests.append({event, *swim});
  return bests;
}

}  // namespace mirlo
