// SPDX-License-Identifier: GPL-3.0-or-later
// The insights page's state: the user's swims, loaded as the personal list loads them (the
// record service's list answer, decoded and checked the same way), and what the page shows of
// them: the personal best of every event with its FINA points (races only or all swims), the
// progress of a chosen event as a chart, the pace and lap evenness of a chosen swim of that
// event, and the export of every swim as a CSV file.
#pragma once

#include "insights/bests_model.h"
#include "insights/event_points.h"
#include "insights/lap_evenness.h"
#include "insights/personal_bests.h"
#include "insights/progress_chart.h"
#include "shell/pending_result.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace mirlo {

class Backend;

class InsightsPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Progress until the swims are in; failed when they could not be loaded.
  Q_PROPERTY(mirlo::PendingResult* swims READ swims CONSTANT)
  Q_PROPERTY(bool hasSwims READ hasSwims NOTIFY loaded)
  Q_PROPERTY(bool racesOnly READ racesOnly WRITE setRacesOnly NOTIFY racesOnlyChanged)
  // The bests of the view chosen, in event order.
  Q_PROPERTY(mirlo::BestsModel* bests READ bests CONSTANT)
  // The events swum, in event order ("Freestyle 100m").
  Q_PROPERTY(QStringList eventNames READ eventNames NOTIFY loaded)
  Q_PROPERTY(int eventIndex READ eventIndex WRITE setEventIndex NOTIFY eventChanged)
  // The chosen event's chart, every coordinate 0 to 1: the swims' line, the best-so-far
  // staircase, the best points and the ticks ({x, y}; {at, label}).
  Q_PROPERTY(QVariant chartLine READ chartLine NOTIFY eventChanged)
  Q_PROPERTY(QVariant chartBestLine READ chartBestLine NOTIFY eventChanged)
  Q_PROPERTY(QVariantList chartBestPoints READ chartBestPoints NOTIFY eventChanged)
  Q_PROPERTY(QVariantList timeTicks READ timeTicks NOTIFY eventChanged)
  Q_PROPERTY(QVariantList dateTicks READ dateTicks NOTIFY eventChanged)
  // The chosen event's swims, newest first ("2023/09/05  1'05"57  Race"), and the chosen one.
  Q_PROPERTY(QStringList swimNames READ swimNames NOTIFY eventChanged)
  Q_PROPERTY(int swimIndex READ swimIndex WRITE setSwimIndex NOTIFY swimChanged)
  Q_PROPERTY(QString paceText READ paceText NOTIFY swimChanged)
  Q_PROPERTY(QString lapSpreadText READ lapSpreadText NOTIFY swimChanged)
  Q_PROPERTY(QString fastestLapText READ fastestLapText NOTIFY swimChanged)
  Q_PROPERTY(QString slowestLapText READ slowestLapText NOTIFY swimChanged)
  // One map per 50 m lap: "label", "time", "share" (its bar's length, 1 for the slowest lap),
  // "fastest", "slowest".
  Q_PROPERTY(QVariantList laps READ laps NOTIFY swimChanged)
  Q_PROPERTY(ExportStatus exportStatus READ exportStatus NOTIFY exportStatusChanged)
  // Where the save dialog starts: mirlo-swims.csv in the person's documents folder (their home
  // folder when there is none), not wherever the process happened to start.
  Q_PROPERTY(QUrl exportFile READ exportFile CONSTANT)

public:
  enum class ExportStatus { None, Saved, Failed };
  Q_ENUM(ExportStatus)

  // The process's backend.
  explicit InsightsPageState(QObject* parent = nullptr);
  explicit InsightsPageState(Backend& backend, QObject* parent = nullptr);

  PendingResult* swims() { return &swims_; }
  bool hasSwims() const { return !all_.isEmpty(); }
  bool racesOnly() const { return racesOnly_; }
  void setRacesOnly(bool racesOnly);
  BestsModel* bests() { return &bests_; }
  QStringList eventNames() const;
  int eventIndex() const { return eventIndex_; }
  void setEventIndex(int index);
  QVariant chartLine() const { return QVariant::fromValue(chart_.line); }
  QVariant chartBestLine() const { return QVariant::fromValue(chart_.bestLine); }
  QVariantList chartBestPoints() const;
  QVariantList timeTicks() const;
  QVariantList dateTicks() const;
  QStringList swimNames() const;
  int swimIndex() const { return swimIndex_; }
  void setSwimIndex(int index);
  QString paceText() const;
  QString lapSpreadText() const;
  QString fastestLapText() const;
  QString slowestLapText() const;
  QVariantList laps() const;
  ExportStatus exportStatus() const { return exportStatus_; }
  static QUrl exportFile();

  // Every swim as CSV (the kinds and strokes in the current language) into the local file.
  Q_INVOKABLE void exportTo(const QUrl& file);
  // The language changed: every text is read again.
  Q_INVOKABLE void retranslate();

signals:
  void loaded();
  void racesOnlyChanged();
  void eventChanged();
  void swimChanged();
  void exportStatusChanged();

private:
  void takeSwims();
  void findBests();

  PendingResult swims_;
  EventPoints points_;
  QList<RecordRow> all_;             // newest first
  QList<SwimEvent> events_;          // in event order
  BestsModel bests_{points_};
  QList<const RecordRow*> eventSwims_;  // of the chosen event, newest first
  std::optional<LapEvenness> evenness_;  // of the chosen swim
  ProgressChartGeometry chart_;
  bool racesOnly_ = true;
  int eventIndex_ = -1;
  int swimIndex_ = -1;
  ExportStatus exportStatus_ = ExportStatus::None;
};

}  // namespace mirlo
