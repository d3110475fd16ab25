// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/data_add_part_state.h"

#include "records/backend.h"
#include "records/formats.h"
#include "session/session.h"
#include "shell/overlay_host.h"
#include "translation/translation_root.h"

#include <mirlo/clock.h>

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace mirlo {
namespace {

// Keeps one swim entry for the form and sends it. The setters, fill() and the lap fields write
// into entry_, and validate() checks only the fields the page has reported through fieldShown().
// submit() then starts send(), a coroutine that works on copies because this object may be gone
// before the record service answers. submitting_ keeps a second send from starting in the
// meantime.
constexpr int kParts = 3;

QVariantMap item(const QString& text, const QString& value) {
  return {{QStringLiteral("text"), text}, {QStringLiteral("value"), value}};
}

// Guards the accesses by lap and part that come from the page: operator[] of std::array checks no
// bounds.
bool isField(int lap, int part) { return lap >= 0 && lap < kLapRows && part >= 0 && part < kParts; }

}  // namespace

DataAddPartState::DataAddPartState(QObject* parent)
    : DataAddPartState(Backend::instance(), parent) {}

DataAddPartState::DataAddPartState(Backend& backend, QObject* parent) : QObject(parent), backend_(backend) {
  entry_.style = QStringLiteral("01");
  entry_.type = QLatin1String(kRaceCode);
  entry_.distance = QStringLiteral("50m");
  // Local time, so that the day is the device's: near midnight the UTC date can be a day off.
  entry_.date = Clock::instance().now().toLocalTime().date();
  const Translations& texts = currentTexts();
  for (const char* code : {"01", "02", "03", "04", "05"})
    styleItems_.append(item(transferIdToStyle(QLatin1String(code), texts), QLatin1String(code)));
  for (const char* code : {kPracticeCode, kRaceCode, kOtherCode})
    typeItems_.append(item(transferIdToType(QLatin1String(code), texts), QLatin1String(code)));
  for (const char* distance : {"50m", "100m", "200m", "400m", "800m", "1500m"})
    distanceItems_.append(item(QLatin1String(distance), QLatin1String(distance)));
}

void DataAddPartState::setCallback(const QJSValue& callback) {
  callbackValue_ = callback;
  // The submit may call it after the page has gone; once the engine has gone too, the value
  // is undefined and nothing is called.
  setCallback([callback] {
    // Captures a copy of the value and not this, so that the copy send() keeps stays callable
    // without the form.
    if (callback.isCallable()) callback.call();
  });
  emit callbackChanged();
}

void DataAddPartState::setCallback(std::function<void()> callback) { callback_ = std::move(callback); }

void DataAddPartState::setStyle(const QString& style) {
  // The swimmer's pick answers an import's note, even when it is the stroke the form had.
  if (std::exchange(strokeLeft_, false)) emit importNotesChanged();
  if (entry_.style == style) return;
  entry_.style = style;
  emit styleChanged();
}

void DataAddPartState::setType(const QString& type) {
  if (entry_.type == type) return;
  entry_.type = type;
  emit typeChanged();
}

void DataAddPartState::setDistance(const QString& distance) {
  if (std::exchange(distanceLeft_, false)) emit importNotesChanged();
  if (entry_.distance == distance) return;
  entry_.distance = distance;
  emit distanceChanged();
}

// Never more laps than the grid has rows, whatever distance the page sets.
int DataAddPartState::lapCount() const { return std::min(mirlo::lapCount(entry_.distance), kLapRows); }

QString DataAddPartState::dateText() const { return entry_.date.toString(QStringLiteral("yyyy/MM/dd")); }

QStringList DataAddPartState::monthNames() const {
  QStringList names;
  // The toolkit's language, as the rest of its picker: the one the screens are shown in. Read
  // from the screens' provider, since the toolkit takes a new language only after the screens.
  const QLocale locale = TranslationRoot::provider().locale().toQLocale();
  for (int month = 1; month <= 12; ++month) names << locale.standaloneMonthName(month);
  return names;
}

void DataAddPartState::pickDate(int year, int month, int day) {
  year = std::clamp(year, kFirstDay.year(), kLastDay.year());
  month = std::clamp(month, 1, 12);
  // Year and month are in range by now, so the first of the month is a valid date to ask for its
  // length: 31 February 2023 becomes the 28th.
  day = std::clamp(day, 1, QDate(year, month, 1).daysInMonth());
  // The last year has only its first day: 10 May 2101 passes the clamps above and becomes 1
  // January 2101 here.
  const QDate picked = std::clamp(QDate(year, month, day), kFirstDay, kLastDay);
  if (picked == entry_.date) return;
  entry_.date = picked;
  emit dateChanged();
}

QString DataAddPartState::lapText(int lap, int part) const {
  return isField(lap, part) ? entry_.lapGrid[lap][part] : QString();
}

void DataAddPartState::setLapText(int lap, int part, const QString& text) {
  if (isField(lap, part)) entry_.lapGrid[lap][part] = text;
}

void DataAddPartState::fieldShown(int lap, int part) {
  // Lap 2, part 1 is stored as 2 × 3 + 1 = 7; validate() gets them back as 7 / 3 and 7 % 3.
  if (isField(lap, part)) shownFields_.insert(lap * kParts + part);
}

void DataAddPartState::fieldGone(int lap, int part) {
  const int field = lap * kParts + part;
  shownFields_.remove(field);
  // A field made again starts unmarked.
  if (markedFields_.remove(field)) emit marksChanged();
}

QUrl DataAddPartState::importFolder() {
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  return QUrl::fromLocalFile(QDir(downloads).exists() ? downloads : QDir::homePath());
}

void DataAddPartState::fill(const EntryFill& fill) {
  if (fill.date.isValid()) pickDate(fill.date.year(), fill.date.month(), fill.date.day());
  if (!fill.style.isEmpty()) setStyle(fill.style);
  if (!fill.distance.isEmpty()) setDistance(fill.distance);
  // With 4 imported laps, rows 0 to 3 take them and rows 4 to 29 are emptied; laps past the 30th
  // are not read.
  for (int lap = 0; lap < kLapRows; ++lap)
    entry_.lapGrid[lap] = std::size_t(lap) < fill.laps.size() ? fill.laps[lap] : LapRow{};
  strokeLeft_ = fill.style.isEmpty();
  distanceLeft_ = fill.distance.isEmpty();
  importedMetres_ = fill.metres;
  emit importNotesChanged();
  // Old marks belong to the texts just replaced. shownFields_ stays, since the page reports for
  // itself which fields exist.
  markedFields_.clear();
  emit marksChanged();
  // lapText() is a call and not a property, so no binding would notice the new grid without this
  // signal.
  emit lapGridFilled();
}

QList<bool> DataAddPartState::invalidFields() const {
  QList<bool> marks(kLapRows * kParts, false);
  // The index stays below 90: marks are taken from shownFields_, which holds only numbers that
  // passed isField().
  for (int field : markedFields_) marks[field] = true;
  return marks;
}

QStringList DataAddPartState::fieldMessages() const {
  QStringList messages(kLapRows * kParts);
  for (int field : markedFields_)
    if (field % kParts != Minutes) messages[field] = QString::fromLatin1(kEmptyFieldMessage);
  return messages;
}

bool DataAddPartState::validate() {
  markedFields_.clear();
  // An empty text whose field is not shown passes here; if its lap belongs to the distance, send()
  // stops at it.
  for (int field : shownFields_)
    if (entry_.lapGrid[field / kParts][field % kParts].isEmpty()) markedFields_.insert(field);
  // Emitted even when nothing is marked, so that the marks of an earlier check disappear.
  emit marksChanged();
  return markedFields_.isEmpty();
}

void DataAddPartState::setSubmitting(bool submitting) {
  if (submitting_ == submitting) return;
  submitting_ = submitting;
  emit submittingChanged();
}

void DataAddPartState::submit() {
  if (submitting_) return;
  // Cleared before the check, so a refused submit leaves no seconds from the one before.
  lapSeconds_.clear();
  if (!validate()) {
    // Nothing is sent and no toast appears here; the marks tell the swimmer what is missing.
    if (callback_) callback_();
    return;
  }
  // A QCoro task starts at once and runs on after its Task object is destroyed, so send() outlives
  // this call.
  [[maybe_unused]] QCoro::Task<> running = send();
}

QCoro::Task<> DataAddPartState::send() {
  // Set before the first co_await, so that a second press is already ignored when control returns
  // to the page.
  setSubmitting(true);
  OverlayHost& overlay = OverlayHost::instance();
  overlay.showLoading();
  // The page closes on the way: what the rest needs is copied here.
  const QPointer<DataAddPartState> self(this);
  Clock& clock = Clock::instance();
  // A local reference, because reading backend_ after a wait would go through this, which may be
  // gone.
  Backend& backend = backend_;
  const std::function<void()> callback = callback_;
  const RecordEntry entry = entry_;
  const int laps = lapCount();
  bool added = false;
  try {
    // The wait follows the last lap too: 4 laps take 4 × 5 + 2 = 22 s until the page is asked to
    // close.
    for (int lap = 0; lap < laps; ++lap) {
      const std::optional<double> seconds = mirlo::lapSeconds(entry.lapGrid[lap]);
      if (!seconds) throw std::invalid_argument("a lap time is not a number");
      if (self) self->lapSeconds_.append(*seconds);
      co_await clock.sleep(kLapWait);
    }
    co_await clock.sleep(kCloseWait);
    if (self) emit self->closeRequested();
    const QString body = encodeAddBody(entry);
    const std::optional<QString> token = co_await Session::instance().idToken(true);
    if (!token) throw MissingToken();
    const std::optional<QString> status = co_await backend.postUserRecords(*token, body);
    // An empty optional equals no text, so a missing answer counts as a refusal.
    added = status == QLatin1String(kStatusWord);
  } catch (...) {
    // Reported below, as a refusal is.
  }
  if (added) {
    overlay.showSuccess(currentTexts().add_success());
  } else {
    // C++ allows no co_await inside a catch handler, so the failure is carried here by added,
    // which stays false when anything above throws.
    co_await clock.sleep(kErrorWait);
    overlay.showError(currentTexts().add_invaild());
    if (callback) callback();
  }
  if (self) self->setSubmitting(false);
}

}  // namespace mirlo
