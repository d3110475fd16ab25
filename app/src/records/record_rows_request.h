// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in user's swims as the record service lists them: its list answer, decoded and
// checked (record_list.h), in the order sent. What the personal list and the insights page show.
#pragma once

#include "records/record_row.h"

#include <QtCore/QList>

#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace mirlo {

class Backend;

// The answer is not a JSON object with a "data" array.
class MalformedListAnswer : public std::runtime_error {
public:
  MalformedListAnswer() : std::runtime_error("not a list answer") {}
};

// Throws MalformedListAnswer, or what getUserRecords throws.
QCoro::Task<QList<RecordRow>> loadRecordRows(Backend& backend);

}  // namespace mirlo
