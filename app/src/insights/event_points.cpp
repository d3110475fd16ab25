// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/event_points.h"

#include "records/points_request.h"

namespace mirlo {

// Holds one pending result per stroke, distance and time, made by the first request and kept for
// this object's life. Later requests find it and send nothing, even if it failed. Readers take
// their text from the same entry and learn of news through changed.
EventPoints::EventPoints(Backend& backend, QObject* parent) : QObject(parent), backend_(backend) {}

void EventPoints::ask(const RecordRow& best) {
  std::unique_ptr<PendingResult>& points = asked_[keyOf(best)];
  if (points) return;
  points = std::make_unique<PendingResult>();
  // Connected before tracking starts, so an answer that is there at once is still announced.
  connect(points.get(), &PendingResult::changed, this, &EventPoints::changed);
  points->track(loadPoints(backend_, best.styleCode, best.distance, best.finalTime()), "points");
}

QString EventPoints::textOf(const RecordRow& best) const {
  // find, unlike the brackets in ask, leaves no empty entry behind for a swim not yet asked for.
  const auto asked = asked_.find(keyOf(best));
  return asked == asked_.cend() ? QStringLiteral("Waiting") : pointsDisplay(*asked->second);
}

}  // namespace mirlo
