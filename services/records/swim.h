// SPDX-License-Identifier: GPL-3.0-or-later
// One swim as the record service keeps it.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace mirlo::records {

struct Swim {
  QString date;   // "yyyy/MM/dd"
  QString kind;   // kind code "01" to "03"
  QString style;  // style code "01" to "05"
  int distance = 0;                // metres
  QList<qint64> splitHundredths;   // elapsed time at every 50 m, in hundredths of a second
};

// A stored swim as the list answer carries it; its split times are kept in the store as the
// JSON array of seconds that the answer holds ("[31.05,65.57]"), so listing copies them as is.
struct ListedSwim {
  QString id;
  QString date;
  QString kind;
  QString style;
  int distance = 0;
  QByteArray splitSecondsJson;
};

}  // namespace mirlo::records
