// SPDX-License-Identifier: GPL-3.0-or-later
// One swim as the record service lists it: the row [date, kindCode, styleCode, distance,
// splitTimes, recordId] of the list answer's "data" array.
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace mirlo {

struct RecordRow {
  QString date;            // "yyyy/MM/dd", so that text order is date order
  QString kindCode;        // "01" practice, "02" race, "03" other
  QString styleCode;       // "01" to "05"
  int distance = 0;        // metres
  QList<double> splitTimes;  // cumulative seconds at every 50 m; never empty, the last is the final time
  QString recordId;

  double finalTime() const { return splitTimes.last(); }
};

}  // namespace mirlo
