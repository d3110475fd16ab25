// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/insights_page_state.h"

#include "insights/swims_csv.h"
#include "records/backend.h"
#include "records/formats.h"
#include "records/record_list.h"
#include "records/swim_log.h"

#include <mirlo/debug_log.h>
#include <mirlo/translations/locale_settings.h>

#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include <set>

namespace mirlo {
namespace {

// The swims the personal list shows: of the three kinds, newest first (one day's swims in the
// order sent).
QCoro::Task<QVariant> loadSwims(Backend& backend) {
  QList<RecordRow> rows = co_await SwimLog::instance().load(backend);
  const QStringList kinds{QLatin1String(kRaceCode), QLatin1String(kPracticeCode), QLatin1String(kOtherCode)};
  rows.removeIf([&kinds](const RecordRow& row) { return !kinds.contains(row.kindCode); });
  co_return QVariant::fromValue(newestFirst(rows));
}

QString lapText(int lap, double seconds) {
  return QStringLiteral("%1 (%2)").arg(lapLabel(lap), changeSecondToMinute(seconds));
}

// The local file a save dialog chose. Qt 6.4's own dialog hands a file name the person typed
// over as a bare absolute path, without the file: scheme; nothing for anything else.
QString localFileOf(const QUrl& file) {
  if (file.isLocalFile()) return file.toLocalFile();
  // An address with another scheme or a relative path gives an empty string, which exportTo counts
  // as a failed export.
  return file.scheme().isEmpty() && QDir::isAbsolutePath(file.path()) ? file.path() : QString();
}

QVariantList ticks(const QList<ChartTick>& ticks) {
  QVariantList list;
  for (const ChartTick& tick : ticks)
    list.append(QVariantMap{{QStringLiteral("at"), tick.at}, {QStringLiteral("label"), tick.label}});
  return list;
}

}  // namespace

InsightsPageState::InsightsPageState(QObject* parent) : InsightsPageState(Backend::instance(), parent) {}

// bests_ is built from points_ by its initializer in the class, so points_ must stay declared
// before it.
InsightsPageState::InsightsPageState(Backend& backend, QObject* parent) : QObject(parent), points_(backend) {
  // Connected before the load is tracked, so a list that is ready at once isn't missed.
  connect(&swims_, &PendingResult::settled, this, &InsightsPageState::takeSwims);
  swims_.track(loadSwims(backend), "swim list");
}

void InsightsPageState::takeSwims() {
  // A failed load settles too; the page then keeps its empty state and loaded is not sent.
  if (!swims_.hasValue()) return;
  all_ = swims_.value().value<QList<RecordRow>>();
  std::set<SwimEvent> events;
  // The set drops repeated events and sorts them, so each event swum appears once and in event
  // order.
  for (const RecordRow& swim : all_) events.insert(SwimEvent::of(swim));
  events_ = QList<SwimEvent>(events.cbegin(), events.cend());
  // Sent before an event is chosen, so a list bound to the event names is filled by the time its
  // index changes.
  emit loaded();
  findBests();
  // The chart opens on the event of the newest swim.
  setEventIndex(all_.isEmpty() ? -1 : static_cast<int>(events_.indexOf(SwimEvent::of(all_.first()))));
}

void InsightsPageState::setRacesOnly(bool racesOnly) {
  if (racesOnly == racesOnly_) return;
  racesOnly_ = racesOnly;
  emit racesOnlyChanged();
  findBests();
}

void InsightsPageState::findBests() {
  // Called both after loading and when the scope changes, always from the full list, so switching
  // the scope needs no new load.
  bests_.setBests(personalBests(all_, racesOnly_ ? BestsScope::RacesOnly : BestsScope::AllSwims));
}

QStringList InsightsPageState::eventNames() const {
  QStringList names;
  for (const SwimEvent& event : events_) names.append(eventName(event));
  return names;
}

void InsightsPageState::setEventIndex(int index) {
  // An index out of range, such as the -1 given for an empty list, changes nothing. The current
  // index is let through: choosing it again rebuilds the chart and goes back to the newest swim.
  if (index < 0 || index >= events_.size()) return;
  eventIndex_ = index;
  eventSwims_.clear();
  // eventSwims_ points into all_ and holds no copies, so any change to all_ must be followed by a
  // rebuild here before those pointers are used.
  for (const RecordRow& swim : all_)
    if (SwimEvent::of(swim) == events_[index]) eventSwims_.append(&swim);
  chart_ = chartOf(progressOf(all_, events_[index]));
  emit eventChanged();
  // Without this, an old index of 0 would make setSwimIndex return early, and the pace and laps of
  // the former event would stay on show. Index 0 exists because each event was taken from a swim
  // in all_.
  swimIndex_ = -1;
  evenness_.reset();
  setSwimIndex(0);
}

QVariantList InsightsPageState::chartBestPoints() const {
  QVariantList points;
  for (const QPointF& point : chart_.bestPoints)
    points.append(QVariantMap{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}});
  return points;
}

QVariantList InsightsPageState::timeTicks() const { return ticks(chart_.timeTicks); }

QVariantList InsightsPageState::dateTicks() const { return ticks(chart_.dateTicks); }

QStringList InsightsPageState::swimNames() const {
  QStringList names;
  names.reserve(eventSwims_.size());
  for (const RecordRow* swim : eventSwims_)
    names.append(QStringLiteral("%1  %2  %3").arg(swim->date, changeSecondToMinute(swim->finalTime()),
                                                  transferIdToType(swim->kindCode)));
  return names;
}

void InsightsPageState::setSwimIndex(int index) {
  if (index < 0 || index >= eventSwims_.size() || index == swimIndex_) return;
  swimIndex_ = index;
  // Worked out once per choice; the pace, spread and lap getters only format it and give empty
  // texts while there is none.
  evenness_ = lapEvennessOf(*eventSwims_[index]);
  emit swimChanged();
}

QString InsightsPageState::paceText() const {
  return evenness_ ? changeSecondToMinute(evenness_->pacePer100) : QString();
}

QString InsightsPageState::lapSpreadText() const {
  return evenness_ ? QStringLiteral("%1 s").arg(evenness_->lapDeviation, 0, 'f', 2) : QString();
}

QString InsightsPageState::fastestLapText() const {
  return evenness_ ? lapText(evenness_->fastestLap, evenness_->fastestLapTime) : QString();
}

QString InsightsPageState::slowestLapText() const {
  return evenness_ ? lapText(evenness_->slowestLap, evenness_->slowestLapTime) : QString();
}

QVariantList InsightsPageState::laps() const {
  // setSwimIndex stores the index before the evenness, so having an evenness means a swim was
  // chosen whose splits can be read.
  if (!evenness_) return {};
  const LapEvenness& evenness = *evenness_;
  // Bars from 80% of the fastest lap: laps a second apart on a 33 s lap look alike from zero.
  const double base = evenness.fastestLapTime * 0.8;
  // Laps of 33 s and 35 s give a base of 26.4 and a spread of 8.6, so the bars are 6.6 / 8.6 =
  // 0.77 and 1; drawn from zero they would be 0.94 and 1. Equal laps all get 1, as the base lies
  // below them. The check on the spread keeps laps of zero time from dividing by zero.
  const double spread = evenness.slowestLapTime - base;
  QVariantList laps;
  const QList<double>& splits = eventSwims_[swimIndex_]->splitTimes;
  for (qsizetype i = 0; i < splits.size(); ++i) {
    // Splits are cumulative: 33.0 and 68.0 stand for laps of 33 and 35 seconds.
    const double lap = i == 0 ? splits[0] : splits[i] - splits[i - 1];
    laps.append(QVariantMap{{QStringLiteral("label"), lapLabel(static_cast<int>(i))},
                            {QStringLiteral("time"), changeSecondToMinute(lap)},
                            {QStringLiteral("share"), spread > 0 ? (lap - base) / spread : 1.0},
                            {QStringLiteral("fastest"), i == evenness.fastestLap},
                            {QStringLiteral("slowest"), i == evenness.slowestLap}});
  }
  return laps;
}

QUrl InsightsPageState::exportFile() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QDir folder(QDir(documents).exists() ? documents : QDir::homePath());
  return QUrl::fromLocalFile(folder.filePath(QStringLiteral("mirlo-swims.csv")));
}

void InsightsPageState::exportTo(const QUrl& file) {
  const QString path = localFileOf(file);
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed export leaves
  // an earlier file as it was.
  QSaveFile out(path);
  // The steps stop at the first failure: an empty path is never opened, and nothing is committed
  // after a failed write.
  const bool saved = !path.isEmpty() && out.open(QIODevice::WriteOnly) &&
                     out.write(swimsCsv(all_, *LocaleSettings::instance().currentTranslations())) >= 0 &&
                     out.commit();
  if (!saved) debugLog(QStringLiteral("Export not saved: %1").arg(out.errorString()));
  exportStatus_ = saved ? ExportStatus::Saved : ExportStatus::Failed;
  // Sent after every try, also when the outcome is the same as last time, so a repeated export can
  // be noticed.
  emit exportStatusChanged();
}

// The data and the choices stay as they are. Each signal makes its own group of texts be read
// again: the event names, the bests table, the swim names with the chart, then the pace and lap
// texts. A new translated property must hang on one of these signals to follow the language.
void InsightsPageState::retranslate() {
  emit loaded();
  bests_.refreshTexts();
  emit eventChanged();
  emit swimChanged();
}

}  // namespace mirlo
