// SPDX-License-Identifier: GPL-3.0-or-later
#include "personal_bests.h"

#include "records/formats.h"

#include <map>
#include <utility>

namespace mirlo {
namespace {

// Faster first; of equal times the earlier date. Equal ranks keep the swim listed first.
std::pair<qint64, QString> rank(const RecordRow& swim) { return {hundredthsOf(swim.finalTime()), swim.date}; }

}  // namespace

QList<PersonalBest> personalBests(const QList<RecordRow>& swims, BestsScope scope) {
  std::map<SwimEvent, const RecordRow*> best;
  for (const RecordRow& swim : swims) {
    if (scope == BestsScope::RacesOnly && swim.kindCode != QLatin1String(kRaceCode)) continue;
    const RecordRow*& held = best[SwimEvent::of(swim)];
    if (!held || rank(swim) < rank(*held)) held = &swim;
  }
  QList<PersonalBest> bests;
  bests.reserve(static_cast<qsizetype>(best.size()));
  for (const auto& [event, swim] : best) bests.append({event, *swim});
  return bests;
}

}  // namespace mirlo
