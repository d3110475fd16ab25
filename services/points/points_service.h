// SPDX-License-Identifier: GPL-3.0-or-later
// The points service: GET /getFinaPoint?distance=&style=&gender=&time= answers
// {"response": points}, or {"response": "-"} for an event without a base time.
#pragma once

#include "base_time_table.h"

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace mirlo::points {

class PointsService {
public:
  explicit PointsService(BaseTimeTable table) : table_(std::move(table)) {}

  // Adds the service's routes; the server must not outlive this object.
  void addRoutes(QHttpServer& server);

private:
  QHttpServerResponse finaPoint(const QHttpServerRequest& request) const;

  BaseTimeTable table_;
};

}  // namespace mirlo::points
