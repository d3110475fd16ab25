// SPDX-License-Identifier: GPL-3.0-or-later
// The personal bests table: one row per event with its best swim and that swim's FINA points.
// A points answer changes only the points of the rows, so the table's rows stay as they are.
#pragma once

#include "insights/event_points.h"
#include "insights/personal_bests.h"

#include <QtCore/QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

class BestsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by InsightsPageState.")

public:
  enum Role { EventRole = Qt::UserRole + 1, TimeRole, DateRole, KindRole, PointsRole };

  // points: where the rows' points are asked for and read; it outlives the model.
  explicit BestsModel(EventPoints& points, QObject* parent = nullptr);

  // The bests to show; their points are asked for.
  void setBests(QList<PersonalBest> bests);
  // The language changed: every text is read again.
  void refreshTexts();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

private:
  void pointsArrived();

  EventPoints& points_;
  QList<PersonalBest> bests_;
};

}  // namespace mirlo
