// SPDX-License-Identifier: GPL-3.0-or-later
// One tab of the personal page: its record rows as the list's cards show them. Texts are made
// when a card asks for them, so that only the cards on screen cost anything.
#pragma once

#include "records/record_row.h"

#include <QtCore/QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

class RecordListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by UserHomePageState.")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role {
    DateRole = Qt::UserRole + 1,
    KindCodeRole,
    StyleCodeRole,
    DistanceRole,
    RecordIdRole,
    SplitTimesRole,    // list of seconds
    FinalTimeTextRole,
    SplitTextsRole,    // time text of every split, in order
    KindTextRole,
    StyleTextRole,
    DistanceTextRole,  // "100[m]"
  };

  using QAbstractListModel::QAbstractListModel;

  void setRows(QList<RecordRow> rows);
  const QList<RecordRow>& rows() const { return rows_; }
  int count() const { return static_cast<int>(rows_.size()); }

  // The detail page's recordData of row: [splitTimes, date, styleCode, kindCode, distance, recordId].
  Q_INVOKABLE QVariantList recordData(int row) const;
  // The language changed: the cards read their texts again.
  Q_INVOKABLE void refreshTexts();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

signals:
  void countChanged();

private:
  QList<RecordRow> rows_;
};

}  // namespace mirlo
