// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/record_list_model.h"

#include "records/formats.h"

namespace mirlo {
namespace {

// Holds one tab's rows and turns them into values and texts on demand. setRows replaces the whole
// list inside a model reset; data and recordData read rows_ by position and convert the split
// times at each call. No converted text is kept, so after a language change refreshTexts only
// announces the affected roles and the views ask data again.
QVariantList secondsList(const QList<double>& seconds) {
  QVariantList list;
  list.reserve(seconds.size());
  for (double value : seconds) list.append(value);
  return list;
}

QStringList timeTexts(const QList<double>& seconds) {
  QStringList texts;
  texts.reserve(seconds.size());
  for (double value : seconds) texts.append(changeSecondToMinute(value));
  return texts;
}

}  // namespace

void RecordListModel::setRows(QList<RecordRow> rows) {
  // Compared before the move, while rows_ still holds the old rows. Replacing 5 rows by 5 others
  // resets the views but does not emit countChanged.
  const bool countChanges = rows.size() != rows_.size();
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
  if (countChanges) emit countChanged();
}

QVariantList RecordListModel::recordData(int row) const {
  if (row < 0 || row >= rows_.size()) return {};
  const RecordRow& record = rows_[row];
  return {secondsList(record.splitTimes), record.date, record.styleCode, record.kindCode,
          record.distance, record.recordId};
}

void RecordListModel::refreshTexts() {
  // Without rows the range below would run from row 0 to row -1.
  if (rows_.isEmpty()) return;
  emit dataChanged(index(0), index(count() - 1), {FinalTimeTextRole, SplitTextsRole, KindTextRole, StyleTextRole});
}

int RecordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  // Refuses an index that is invalid, out of range or of another model, so rows_ can be read at
  // its row directly.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const RecordRow& row = rows_[index.row()];
  switch (role) {
    case DateRole: return row.date;
    case KindCodeRole: return row.kindCode;
    case StyleCodeRole: return row.styleCode;
    case DistanceRole: return row.distance;
    case RecordIdRole: return row.recordId;
    case SplitTimesRole: return secondsList(row.splitTimes);
    // finalTime() takes the last split, so a row with no splits must not get into the model.
    case FinalTimeTextRole: return changeSecondToMinute(row.finalTime());
    case SplitTextsRole: return timeTexts(row.splitTimes);
    case KindTextRole: return transferIdToType(row.kindCode);
    case StyleTextRole: return transferIdToStyle(row.styleCode);
    case DistanceTextRole: return QString::number(row.distance) + QStringLiteral("[m]");
  }
  return {};
}

QHash<int, QByteArray> RecordListModel::roleNames() const {
  return {{DateRole, "date"},
          {KindCodeRole, "kindCode"},
          {StyleCodeRole, "styleCode"},
          {DistanceRole, "distance"},
          {RecordIdRole, "recordId"},
          {SplitTimesRole, "splitTimes"},
          {FinalTimeTextRole, "finalTimeText"},
          {SplitTextsRole, "splitTexts"},
          {KindTextRole, "kindText"},
          {StyleTextRole, "styleText"},
          {DistanceTextRole, "distanceText"}};
}

}  // namespace mirlo
