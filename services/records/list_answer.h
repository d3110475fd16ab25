// SPDX-License-Identifier: GPL-3.0-or-later
// The body of the list answer, {"data": [[date, kind, style, distance, [seconds...], id], ...]},
// written straight into bytes: a user with a thousand swims is listed often, and building a
// JSON tree of the same rows takes several times as long (services/bench/list_answer_bench.cpp
// measures both).
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include "swim.h"

namespace mirlo::records {

QByteArray listAnswer(const QList<ListedSwim>& swims);

}  // namespace mirlo::records
