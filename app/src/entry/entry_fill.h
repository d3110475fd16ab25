// SPDX-License-Identifier: GPL-3.0-or-later
// What an import puts into the entry form: the day, the stroke and the distance when it has
// ones the form offers, and the elapsed time at every 50 m.
#pragma once

#include "entry/add_body.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <vector>

namespace mirlo {

struct EntryFill {
  QDate date;         // invalid: the form's day stays
  QString style;      // style code; empty: the form's stroke stays, for the swimmer to choose
  QString distance;   // distance entry; empty: not one the form offers, for the swimmer to pick
  int metres = 0;     // the swim's distance, said when the form does not offer it
  std::vector<LapRow> laps;  // from the first 50 m on, at most kLapRows
  bool operator==(const EntryFill&) const = default;
};

}  // namespace mirlo
