// The body of the list answer, {"data": [[date, kind, style, distance, [seconds...], id], ...]},
// written straight into bytes: a user with a thousand swims is listed often, and building a
// JSON tree for every row costs more than the database read.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include "swim.h"

namespace mirlo::records {

QByteArray listAnswer(const QList<ListedSwim>& swims);

}  // namespace mirlo::records
