// SPDX-License-Identifier: GPL-3.0-or-later
// The list answer of the record service turned into the three tab lists of the personal page:
// decoded, each row checked, sorted newest first and split by kind.
#pragma once

#include "records/record_row.h"

#include <QtCore/QByteArray>
#include <QtCore/QMetaType>

#include <optional>

namespace mirlo {

// The tab lists in tab order: race, practice, other.
struct KindLists {
  QList<RecordRow> race;
  QList<RecordRow> practice;
  QList<RecordRow> other;
};

// The rows of a list answer (UTF-8 JSON) in the order sent. Nothing when the answer is not a
// JSON object whose "data" is an array. A row not of the record row's shape (fewer than six
// positions, a position of the wrong type, an empty or non-numeric split list, a time that is
// negative or over 10^11 s, a distance that is not a positive integer) is left out with one
// debug-log line naming its index; positions after the sixth are ignored.
std::optional<QList<RecordRow>> decodeRecordList(const QByteArray& answer);

// Sorted by date, newest first; swims of one day keep the service's order.
QList<RecordRow> newestFirst(const QList<RecordRow>& rows);

// Sorts by date, newest first, and splits by kind code. A row of any other kind is left out
// with the debug-log line "Error occured".
KindLists splitByKind(const QList<RecordRow>& rows);

}  // namespace mirlo

Q_DECLARE_METATYPE(mirlo::KindLists)
