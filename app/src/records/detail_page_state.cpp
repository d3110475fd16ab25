// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/detail_page_state.h"

#include "records/backend.h"
#include "records/formats.h"
#include "records/points_request.h"
#include "session/session.h"

#include <mirlo/debug_log.h>

#include <QtCore/QPointer>

namespace mirlo {
namespace {

// The card builds recordData from a checked row; anything else gives an empty record.
RecordRow recordFrom(const QVariantList& data) {
  RecordRow row;
  // A short list leaves splitTimes empty, which rebuild and totalTimeText take as the sign that
  // there is no record.
  if (data.size() < 6) return row;
  for (const QVariant& seconds : data[0].toList()) row.splitTimes.append(seconds.toDouble());
  row.date = data[1].toString();
  row.styleCode = data[2].toString();
  row.kindCode = data[3].toString();
  row.distance = data[4].toInt();
  row.recordId = data[5].toString();
  return row;
}

}  // namespace

DetailPageState::DetailPageState(QObject* parent)
    : DetailPageState(Backend::instance(), parent) {}

DetailPageState::DetailPageState(Backend& backend, QObject* parent) : QObject(parent), backend_(backend) {
  // pointsText is worked out from points_ at each read, so each change there has to be announced
  // as a change of the text.
  connect(&points_, &PendingResult::changed, this, &DetailPageState::pointsTextChanged);
}

void DetailPageState::setRecordData(const QVariantList& recordData) {
  // The list is kept as given, so recordData reads back unchanged even when it was too short to
  // make a record.
  recordData_ = recordData;
  record_ = recordFrom(recordData);
  rebuild();
}

void DetailPageState::rebuild() {
  // Sent before the empty check, so that the page also refreshes its texts when the new record is
  // empty; only the points request is left out then.
  emit built();
  if (record_.splitTimes.isEmpty()) return;
  points_.track(loadPoints(backend_, record_.styleCode, record_.distance, record_.finalTime()), "points");
}

QString DetailPageState::totalTimeText() const {
  return record_.splitTimes.isEmpty() ? QString() : changeSecondToMinute(record_.finalTime());
}

QString DetailPageState::styleText() const { return transferIdToStyle(record_.styleCode); }

QString DetailPageState::kindText() const { return transferIdToType(record_.kindCode); }

QVariantList DetailPageState::laps() const {
  QVariantList rows;
  const QList<double>& splits = record_.splitTimes;
  for (qsizetype i = 0; i < splits.size(); ++i) {
    // Splits count from the start of the swim, so a lap is the difference to the split before:
    // 30.0 and 62.5 give laps of 30.0 and 32.5.
    const double lap = i == 0 ? splits[0] : splits[i] - splits[i - 1];
    rows.append(QVariantMap{{QStringLiteral("distance"), lapLabel(static_cast<int>(i))},
                            {QStringLiteral("elapsed"), changeSecondToMinute(splits[i])},
                            {QStringLiteral("lap"), changeSecondToMinute(lap)}});
  }
  return rows;
}

QString DetailPageState::pointsText() const { return pointsDisplay(points_); }

void DetailPageState::deleteRecord() {
  // The coroutine runs at once up to its first suspension, so deleting_ is already set when this
  // call returns and a second tap ends here. Dropping the task object does not stop it.
  if (deleting_) return;
  [[maybe_unused]] QCoro::Task<> running = deleteAndClose();
}

QCoro::Task<> DetailPageState::deleteAndClose() {
  deleting_ = true;
  emit deletingChanged();
  // The page can be destroyed while an answer is awaited. What the request needs is therefore
  // taken out of the members first, and self turns null if the page goes.
  const QPointer<DetailPageState> self(this);
  Backend& backend = backend_;
  const QString recordId = record_.recordId;
  // Stays false without a token and after an exception; both keep the page open.
  bool answered = false;
  try {
    const std::optional<QString> token = co_await Session::instance().idToken(true);
    if (token) {
      // The status word or nothing: a refused delete closes the page as well.
      co_await backend.deleteUserRecord(*token, recordId);
      answered = true;
    }
  } catch (const std::exception& error) {
    // No token or no answer: the page stays and shows nothing; the debug log says why.
    debugLog(QStringLiteral("Delete not done: %1").arg(QString::fromUtf8(error.what())));
  } catch (...) {
    debugLog(QStringLiteral("Delete not done: an unknown failure"));
  }
  // No member may be touched after the awaits before this check.
  if (!self) co_return;
  self->deleting_ = false;
  emit self->deletingChanged();
  // Comes last because a handler may destroy the page in response.
  if (answered) emit self->closeRequested();
}

}  // namespace mirlo
