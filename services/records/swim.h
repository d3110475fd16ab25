// One swim as the record service keeps it.
#pragma once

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

struct StoredSwim {
  QString id;
  Swim swim;
};

}  // namespace mirlo::records
