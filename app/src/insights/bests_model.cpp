// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/bests_model.h"

#include "records/formats.h"

namespace mirlo {

// Presents the bests as rows and reads their texts only when a view asks, so nothing translated is
// stored. New bests reset the rows first and then have their points asked for. Answers come back
// through the points object's signal, which marks the points of the rows as changed so that the
// view calls data again.
BestsModel::BestsModel(EventPoints& points, QObject* parent) : QAbstractListModel(parent), points_(points) {
  connect(&points_, &EventPoints::changed, this, &BestsModel::pointsArrived);
}

void BestsModel::setBests(QList<PersonalBest> bests) {
  // The list may be swapped only between these two calls, since views drop their old indexes and
  // row count here.
  beginResetModel();
  bests_ = std::move(bests);
  endResetModel();
  // A copy: an answer given at once may let the user switch the view meanwhile.
  const QList<PersonalBest> asking = bests_;
  for (const PersonalBest& best : asking) points_.ask(best.swim);
}

void BestsModel::refreshTexts() {
  // With no rows the last index would be row -1, an invalid range to announce.
  if (!bests_.isEmpty()) emit dataChanged(index(0), index(rowCount() - 1));
}

void BestsModel::pointsArrived() {
  // The signal doesn't say which event was answered, so the points of all rows are read again.
  if (!bests_.isEmpty()) emit dataChanged(index(0), index(rowCount() - 1), {PointsRole});
}

int BestsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(bests_.size());
}

QVariant BestsModel::data(const QModelIndex& index, int role) const {
  // Turns away indexes of another model or past the end, so the row can be used on the list
  // unchecked below.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const PersonalBest& best = bests_[index.row()];
  switch (role) {
    case EventRole: return eventName(best.event);
    case TimeRole: return changeSecondToMinute(best.swim.finalTime());
    case DateRole: return best.swim.date;
    case KindRole: return transferIdToType(best.swim.kindCode);
    case PointsRole: return points_.textOf(best.swim);
    default: return {};
  }
}

QHash<int, QByteArray> BestsModel::roleNames() const {
  return {{EventRole, "event"}, {TimeRole, "time"}, {DateRole, "date"}, {KindRole, "kind"}, {PointsRole, "points"}};
}

}  // namespace mirlo
