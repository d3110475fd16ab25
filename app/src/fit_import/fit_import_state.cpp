// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/fit_import_state.h"

#include "fit_import/length_edits.h"
#include "fit_import/swim_fill.h"
#include "records/formats.h"
#include "translation/translation_root.h"

#include <mirlo/debug_log.h>

#include <QtCore/QPromise>
#include <QtCore/QThreadPool>

#include <memory>
#include <utility>

namespace mirlo {
namespace {

// A stroke that has a style code gets its name from transferIdToStyle. Drill and mixed have names
// of their own here, and whatever is left, a length without a stroke included, reads as unknown.
QString strokeText(IntervalStroke stroke, const Translations& texts) {
  const QString code = styleCodeOf(stroke);
  if (!code.isEmpty()) return transferIdToStyle(code, texts);
  switch (stroke) {
    case IntervalStroke::drill: return texts.fit_stroke_drill();
    case IntervalStroke::mixed: return texts.fit_stroke_mixed();
    default: return texts.fit_stroke_unknown();
  }
}

// changeSecondToMinute takes seconds, so the hundredths are divided by 100 first: 3125 hundredths
// become 31.25.
QString timeText(qint64 milliseconds) { return changeSecondToMinute(double(hundredthsOf(milliseconds)) / 100); }

// A drill is swum without counting strokes: whether the watch wrote none or 0, there is no count.
QString strokesText(const SwimLength& length) {
  // The test for a missing count comes first, since the second half dereferences it. A 0 for a
  // stroke other than drill is shown as 0, and lengthDoubts marks that length with noStrokes.
  if (!length.strokes || (length.stroke == fit::SwimStroke::drill && *length.strokes == 0)) return QStringLiteral("–");
  return QString::number(*length.strokes);
}

// The doubts are flags, so more than one reason can hold. lengthDoubts sets at most one about time
// and one about strokes: a length both too fast and uncounted gives two texts joined by the dot.
// No flags give an empty string, which the page takes as not marked.
QString doubtText(LengthDoubts doubts, const Translations& texts) {
  QStringList reasons;
  if (doubts & LengthDoubt::impossibleTime) reasons << texts.fit_doubt_time();
  if (doubts & LengthDoubt::slower) reasons << texts.fit_doubt_slower();
  if (doubts & LengthDoubt::faster) reasons << texts.fit_doubt_faster();
  if (doubts & LengthDoubt::strokesOff) reasons << texts.fit_doubt_strokes();
  if (doubts & LengthDoubt::noStrokes) reasons << texts.fit_doubt_no_strokes();
  return reasons.join(QStringLiteral(" · "));
}

QString problemText(ImportProblem problem, const Translations& texts) {
  switch (problem) {
    case ImportProblem::unreadable: return texts.fit_error_unreadable();
    case ImportProblem::tooLarge: return texts.fit_error_too_large();
    case ImportProblem::notFit: return texts.fit_error_not_fit();
    case ImportProblem::damaged: return texts.fit_error_damaged();
    case ImportProblem::truncated: return texts.fit_error_truncated();
    case ImportProblem::unknownVersion: return texts.fit_error_version();
    case ImportProblem::tooMany: return texts.fit_error_too_many();
    case ImportProblem::noPoolSwim: return texts.fit_error_no_pool_swim();
    case ImportProblem::yardsPool: return texts.fit_error_yards();
    case ImportProblem::otherPool: break;
  }
  // Reached for otherPool. The switch has no default label, so a compiler can warn when a new
  // ImportProblem is not handled here.
  return texts.fit_error_pool_length();
}

// The strokes a length can be set to, in the form's order, then drill.
constexpr fit::SwimStroke kSettableStrokes[] = {fit::SwimStroke::freestyle, fit::SwimStroke::backstroke,
                                                fit::SwimStroke::butterfly, fit::SwimStroke::breaststroke,
                                                fit::SwimStroke::drill};

}  // namespace

FitImportState::FitImportState(QObject* parent) : QObject(parent) {
  // A promise destroyed before its task adds a result also finishes the future, but with nothing
  // in it; result() may be read only after the count says there is one.
  connect(&read_, &QFutureWatcherBase::finished, this, [this] {
    if (read_.future().resultCount() > 0) take(read_.result());
  });
}

void FitImportState::setFile(const QUrl& file) {
  file_ = file;
  // The work happens beside the window, which goes on drawing; a file set again replaces this
  // one, and the watcher no longer hears of it.
  auto promise = std::make_shared<QPromise<PreparedSwim>>();
  read_.setFuture(promise->future());
  promise->start();
  // QPromise can only be moved, so it is shared to let the task be copied. The task captures the
  // path and the promise but not this object, which may be gone before the reading ends; the
  // watcher brings the result back to this object's thread.
  QThreadPool::globalInstance()->start([promise, path = file.toLocalFile()] {
    promise->addResult(prepareSwimFile(path));
    promise->finish();
  });
  // The index and the undo stack go together with the swim: both refer to intervals by position,
  // and chosen() does not check its index against the list.
  swim_ = {};
  intervalIndex_ = -1;
  undo_.clear();
  intervals_.clear();
  lengths_.clear();
  reading_ = true;
  emit fileChanged();
  emit readingChanged();
  emit textsChanged();
  emit intervalChanged();
  emit lengthsChanged();
}

// The swim and the index are in place before the lists are built from them, and the signals come
// last, so that a handler reading several properties finds them all from the same file.
void FitImportState::take(PreparedSwim prepared) {
  if (!prepared.refusal.isEmpty()) debugLog(QStringLiteral("FIT file refused: %1").arg(prepared.refusal));
  swim_ = std::move(prepared);
  // A file of one interval has nothing to choose from.
  intervalIndex_ = swim_.swim.intervals.size() == 1 ? 0 : -1;
  reading_ = false;
  showIntervals();
  showLengths();
  emit readingChanged();
  emit textsChanged();
  emit intervalChanged();
  emit lengthsChanged();
}

QString FitImportState::problem() const {
  return swim_.problem ? problemText(*swim_.problem, currentTexts()) : QString();
}

// Each pool is named once, in the order of the intervals: pools of 25, 50 and 25 give "25 m / 50
// m".
QString FitImportState::poolText() const {
  QStringList pools;
  for (const SwimInterval& interval : swim_.swim.intervals)
    if (const QString pool = QStringLiteral("%1 m").arg(interval.poolMetres); !pools.contains(pool)) pools << pool;
  return pools.join(QStringLiteral(" / "));
}

QVariantMap FitImportState::intervalRow(int index) const {
  const SwimInterval& interval = swim_.swim.intervals[index];
  const std::vector<LengthDoubts>& doubts = swim_.doubts[index];
  const bool doubtful = std::any_of(doubts.begin(), doubts.end(), [](LengthDoubts doubt) { return doubt.toInt() != 0; });
  return {{QStringLiteral("number"), index + 1},
          {QStringLiteral("date"), interval.localDate.toString(QStringLiteral("yyyy/MM/dd"))},
          {QStringLiteral("stroke"), strokeText(strokeOf(interval.lengths), currentTexts())},
          {QStringLiteral("distance"), QStringLiteral("%1m").arg(metresOf(interval.lengths, interval.poolMetres))},
          {QStringLiteral("time"), timeText(millisecondsOf(interval.lengths))},
          {QStringLiteral("doubtful"), doubtful}};
}

void FitImportState::showIntervals() {
  intervals_.clear();
  intervals_.reserve(qsizetype(swim_.swim.intervals.size()));
  for (int index = 0; index < int(swim_.swim.intervals.size()); ++index) intervals_ << intervalRow(index);
}

// Clearing comes before the test for a chosen interval, so that choosing none leaves an empty
// list. It emits nothing: callers send lengthsChanged once their other changes are done.
void FitImportState::showLengths() {
  lengths_.clear();
  const SwimInterval* interval = chosen();
  if (!interval) return;
  const Translations& texts = currentTexts();
  const std::vector<LengthDoubts>& doubts = swim_.doubts[intervalIndex_];
  lengths_.reserve(qsizetype(interval->lengths.size()));
  for (std::size_t i = 0; i < interval->lengths.size(); ++i) {
    const SwimLength& length = interval->lengths[i];
    // strokeOf works on a list, so the length is passed as a list of one. A strokeValue of -1
    // stands for no stroke and matches none of strokeItems.
    lengths_ << QVariantMap{{QStringLiteral("number"), int(i) + 1},
                            {QStringLiteral("time"), timeText(length.milliseconds)},
                            {QStringLiteral("strokes"), strokesText(length)},
                            {QStringLiteral("stroke"), strokeText(strokeOf({length}), texts)},
                            {QStringLiteral("strokeValue"), length.stroke ? int(*length.stroke) : -1},
                            {QStringLiteral("doubt"), doubtText(doubts[i], texts)}};
  }
}

void FitImportState::setIntervalIndex(int index) {
  // -1 is accepted and takes the choice back; an index past the end is ignored. The undo stack is
  // kept, as its steps remember their own interval.
  if (index < -1 || index >= int(swim_.swim.intervals.size()) || index == intervalIndex_) return;
  intervalIndex_ = index;
  showLengths();
  emit intervalChanged();
  emit lengthsChanged();
}

// The pointer leads into swim_: it must not be kept past the next setFile() or take(), and a
// correction changes the lengths behind it.
const SwimInterval* FitImportState::chosen() const {
  return intervalIndex_ >= 0 ? &swim_.swim.intervals[intervalIndex_] : nullptr;
}

QString FitImportState::splitsText() const {
  const SwimInterval* interval = chosen();
  if (!interval) return {};
  QStringList splits;
  // Only the laps of the fill are used here, so the list of offered distances can stay empty.
  for (const LapRow& lap : fillOf(*interval, {}).laps) splits << changeSecondToMinute(*lapSeconds(lap));
  return splits.join(QStringLiteral("  "));
}

QVariantList FitImportState::strokeItems() const {
  const Translations& texts = currentTexts();
  QVariantList items;
  // A made-up length carrying just the stroke goes through the same functions as the real ones, so
  // both lists name a stroke alike.
  for (fit::SwimStroke stroke : kSettableStrokes)
    items << QVariantMap{{QStringLiteral("text"), strokeText(strokeOf({SwimLength{0, {}, stroke}}), texts)},
                         {QStringLiteral("value"), int(stroke)}};
  return items;
}

// The doubts are found from the new lengths, and the row reads both, hence the order. lengths_ is
// left as it was and no signal is sent; edit() and undo() see to that.
void FitImportState::replaceLengths(int index, std::vector<SwimLength> lengths) {
  swim_.swim.intervals[index].lengths = std::move(lengths);
  swim_.doubts[index] = lengthDoubts(swim_.swim.intervals[index].lengths);
  intervals_[index] = intervalRow(index);
}

// Needs a chosen interval, which its callers check. A correction that changes nothing leaves no
// undo step. The old lengths are copied to the stack before replaceLengths overwrites what the
// reference points to.
void FitImportState::edit(std::vector<SwimLength> after) {
  const std::vector<SwimLength>& lengths = swim_.swim.intervals[intervalIndex_].lengths;
  if (after == lengths) return;
  undo_.push_back({intervalIndex_, lengths});
  replaceLengths(intervalIndex_, std::move(after));
  showLengths();
  emit lengthsChanged();
}

void FitImportState::mergeWithNext(int length) {
  if (const SwimInterval* interval = chosen()) edit(mergedWithNext(interval->lengths, length));
}

void FitImportState::splitInTwo(int length) {
  // The namespace is needed: inside the class the plain name finds this method, not the free
  // function.
  if (const SwimInterval* interval = chosen()) edit(mirlo::splitInTwo(interval->lengths, length));
}

void FitImportState::setStroke(int length, int stroke) {
  const SwimInterval* interval = chosen();
  // A value outside kSettableStrokes, such as the -1 of a length without a stroke, matches nothing
  // and changes nothing.
  for (fit::SwimStroke settable : kSettableStrokes)
    if (interval && int(settable) == stroke) edit(withStroke(interval->lengths, length, settable));
}

// Puts the old lengths back through replaceLengths, not edit(), which would push a new step. After
// corrections to interval 0 and then 2, the first undo shows 2 and the second goes back to 0.
void FitImportState::undo() {
  if (undo_.empty()) return;
  Edit last = std::move(undo_.back());
  undo_.pop_back();
  replaceLengths(last.interval, std::move(last.before));
  const bool moved = intervalIndex_ != last.interval;
  intervalIndex_ = last.interval;
  showLengths();
  if (moved) emit intervalChanged();
  emit lengthsChanged();
}

void FitImportState::use(DataAddPartState* form) const {
  const SwimInterval* interval = chosen();
  if (!interval || !form) return;
  // The form's own distance values decide whether the fill names a distance or leaves it for the
  // swimmer to pick.
  QStringList offered;
  for (const QVariant& item : form->distanceItems()) offered << item.toMap().value(QStringLiteral("value")).toString();
  form->fill(fillOf(*interval, offered));
}

// The two lists hold finished texts and must be built again; problem() and strokeItems() translate
// when read, so textsChanged is enough for them. Corrections, doubts and the choice do not depend
// on the language and stay.
void FitImportState::retranslate() {
  showIntervals();
  showLengths();
  emit textsChanged();
  emit lengthsChanged();
}

}  // namespace mirlo
