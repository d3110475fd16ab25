// SPDX-License-Identifier: GPL-3.0-or-later
// The detail page of one swim: its texts, the FINA points for a male and a female swimmer
// ("Waiting" until both answers are in, "Error" when the request failed), the split and lap
// table, and delete.
//
// Delete takes a freshly refreshed ID token and asks the record service to remove the swim;
// once the service has answered, whatever it answered, the page is asked to close. Without a
// token, or without an answer, the page stays and nothing is shown.
#pragma once

#include "shell/pending_result.h"
#include "records/record_row.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

class Backend;

class DetailPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // [splitTimes, date, styleCode, kindCode, distance, recordId], as the card hands it over.
  Q_PROPERTY(QVariantList recordData READ recordData WRITE setRecordData NOTIFY built)
  Q_PROPERTY(QString totalTimeText READ totalTimeText NOTIFY built)
  Q_PROPERTY(QString date READ date NOTIFY built)
  Q_PROPERTY(QString styleText READ styleText NOTIFY built)
  Q_PROPERTY(QString kindText READ kindText NOTIFY built)
  // One map per split: "distance" (lap label), "elapsed" and "lap" (time texts).
  Q_PROPERTY(QVariantList laps READ laps NOTIFY built)
  Q_PROPERTY(mirlo::PendingResult* points READ points CONSTANT)
  Q_PROPERTY(QString pointsText READ pointsText NOTIFY pointsTextChanged)
  Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
  explicit DetailPageState(QObject* parent = nullptr);
  explicit DetailPageState(Backend& backend, QObject* parent = nullptr);

  QVariantList recordData() const { return recordData_; }
  // Builds the page for the record and asks for its points.
  void setRecordData(const QVariantList& recordData);
  QString totalTimeText() const;
  QString date() const { return record_.date; }
  QString styleText() const;
  QString kindText() const;
  QVariantList laps() const;
  PendingResult* points() { return &points_; }
  QString pointsText() const;
  bool deleting() const { return deleting_; }

  // The page is built again (a new language): texts anew and a new points request.
  Q_INVOKABLE void rebuild();
  // Ignored while a delete runs.
  Q_INVOKABLE void deleteRecord();

signals:
  void built();
  void pointsTextChanged();
  void deletingChanged();
  // The delete is done: the page should close.
  void closeRequested();

private:
  QCoro::Task<> deleteAndClose();

  Backend& backend_;
  QVariantList recordData_;
  RecordRow record_;
  PendingResult points_;
  bool deleting_ = false;
};

}  // namespace mirlo
