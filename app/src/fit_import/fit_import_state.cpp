// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/fit_import_state.h"

#include "fit_import/length_doubts.h"
#include "fit_import/length_edits.h"
#include "fit_import/swim_fill.h"
#include "records/formats.h"
#include "translation/translation_root.h"

#include <mirlo/debug_log.h>

#include <filesystem>
#include <utility>

namespace mirlo {
namespace {

QString strokeText(IntervalStroke stroke, const Translations& texts) {
  const QString code = styleCodeOf(stroke);
  if (!code.isEmpty()) return transferIdToStyle(code, texts);
  switch (stroke) {
    case IntervalStroke::drill: return texts.fit_stroke_drill();
    case IntervalStroke::mixed: return texts.fit_stroke_mixed();
    default: return texts.fit_stroke_unknown();
  }
}

QString timeText(qint64 milliseconds) { return changeSecondToMinute(double(hundredthsOf(milliseconds)) / 100); }

QString doubtText(LengthDoubts doubts, const Translations& texts) {
  QStringList reasons;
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
    case ImportProblem::noPoolSwim: return texts.fit_error_no_pool_swim();
    case ImportProblem::yardsPool: return texts.fit_error_yards();
    case ImportProblem::otherPool: break;
  }
  return texts.fit_error_pool_length();
}

// The strokes a length can be set to, in the form's order, then drill.
constexpr fit::SwimStroke kSettableStrokes[] = {fit::SwimStroke::freestyle, fit::SwimStroke::backstroke,
                                                fit::SwimStroke::butterfly, fit::SwimStroke::breaststroke,
                                                fit::SwimStroke::drill};

}  // namespace

FitImportState::FitImportState(QObject* parent) : QObject(parent) {}

void FitImportState::setFile(const QUrl& file) {
  file_ = file;
  const fit::ReadResult read = fit::readPoolSwimFile(std::filesystem::path(file.toLocalFile().toStdU16String()));
  if (const auto* refusal = std::get_if<fit::Refusal>(&read))
    debugLog(QStringLiteral("FIT file refused: %1").arg(QString::fromStdString(refusal->message)));
  const ImportOutcome outcome = importPoolSwim(read);
  const auto* swim = std::get_if<ImportedSwim>(&outcome);
  problem_ = swim ? std::nullopt : std::optional(std::get<ImportProblem>(outcome));
  swim_ = swim ? *swim : ImportedSwim{};
  // A file of one interval has nothing to choose from.
  intervalIndex_ = swim_.intervals.size() == 1 ? 0 : -1;
  undo_.clear();
  emit fileChanged();
  emit textsChanged();
  emit intervalChanged();
  emit lengthsChanged();
}

QString FitImportState::problem() const { return problem_ ? problemText(*problem_, currentTexts()) : QString(); }

QString FitImportState::poolText() const {
  return swim_.poolMetres ? QStringLiteral("%1 m").arg(swim_.poolMetres) : QString();
}

QVariantList FitImportState::intervals() const {
  const Translations& texts = currentTexts();
  QVariantList intervals;
  int number = 0;
  for (const SwimInterval& interval : swim_.intervals) {
    bool doubtful = false;
    for (LengthDoubts doubts : lengthDoubts(interval.lengths)) doubtful = doubtful || doubts.toInt() != 0;
    intervals << QVariantMap{
        {QStringLiteral("number"), ++number},
        {QStringLiteral("date"), interval.localDate.toString(QStringLiteral("yyyy/MM/dd"))},
        {QStringLiteral("stroke"), strokeText(strokeOf(interval.lengths), texts)},
        {QStringLiteral("distance"), QStringLiteral("%1m").arg(metresOf(interval.lengths, swim_.poolMetres))},
        {QStringLiteral("time"), timeText(millisecondsOf(interval.lengths))},
        {QStringLiteral("doubtful"), doubtful}};
  }
  return intervals;
}

void FitImportState::setIntervalIndex(int index) {
  if (index < -1 || index >= int(swim_.intervals.size()) || index == intervalIndex_) return;
  intervalIndex_ = index;
  emit intervalChanged();
  emit lengthsChanged();
}

const SwimInterval* FitImportState::chosen() const {
  return intervalIndex_ >= 0 ? &swim_.intervals[intervalIndex_] : nullptr;
}

QVariantList FitImportState::lengths() const {
  const SwimInterval* interval = chosen();
  if (!interval) return {};
  const Translations& texts = currentTexts();
  const std::vector<LengthDoubts> doubts = lengthDoubts(interval->lengths);
  QVariantList lengths;
  for (std::size_t i = 0; i < interval->lengths.size(); ++i) {
    const SwimLength& length = interval->lengths[i];
    lengths << QVariantMap{
        {QStringLiteral("number"), int(i) + 1},
        {QStringLiteral("time"), timeText(length.milliseconds)},
        {QStringLiteral("strokes"), length.strokes ? QString::number(*length.strokes) : QStringLiteral("–")},
        {QStringLiteral("stroke"), strokeText(strokeOf({length}), texts)},
        {QStringLiteral("strokeValue"), length.stroke ? int(*length.stroke) : -1},
        {QStringLiteral("doubt"), doubtText(doubts[i], texts)}};
  }
  return lengths;
}

QString FitImportState::splitsText() const {
  const SwimInterval* interval = chosen();
  if (!interval) return {};
  QStringList splits;
  for (const LapRow& lap : fillOf(*interval, swim_.poolMetres, {}).laps) splits << changeSecondToMinute(*lapSeconds(lap));
  return splits.join(QStringLiteral("  "));
}

QVariantList FitImportState::strokeItems() const {
  const Translations& texts = currentTexts();
  QVariantList items;
  for (fit::SwimStroke stroke : kSettableStrokes)
    items << QVariantMap{{QStringLiteral("text"), strokeText(strokeOf({SwimLength{0, {}, stroke}}), texts)},
                         {QStringLiteral("value"), int(stroke)}};
  return items;
}

void FitImportState::edit(std::vector<SwimLength> after) {
  SwimInterval& interval = swim_.intervals[intervalIndex_];
  if (after == interval.lengths) return;
  undo_.push_back({intervalIndex_, std::exchange(interval.lengths, std::move(after))});
  emit lengthsChanged();
}

void FitImportState::mergeWithNext(int length) {
  if (const SwimInterval* interval = chosen()) edit(mergedWithNext(interval->lengths, length));
}

void FitImportState::splitInTwo(int length) {
  if (const SwimInterval* interval = chosen()) edit(mirlo::splitInTwo(interval->lengths, length));
}

void FitImportState::setStroke(int length, int stroke) {
  const SwimInterval* interval = chosen();
  for (fit::SwimStroke settable : kSettableStrokes)
    if (interval && int(settable) == stroke) edit(withStroke(interval->lengths, length, settable));
}

void FitImportState::undo() {
  if (undo_.empty()) return;
  Edit last = std::move(undo_.back());
  undo_.pop_back();
  swim_.intervals[last.interval].lengths = std::move(last.before);
  if (intervalIndex_ != last.interval) {
    intervalIndex_ = last.interval;
    emit intervalChanged();
  }
  emit lengthsChanged();
}

void FitImportState::use(DataAddPartState* form) const {
  const SwimInterval* interval = chosen();
  if (!interval || !form) return;
  QStringList offered;
  for (const QVariant& item : form->distanceItems()) offered << item.toMap().value(QStringLiteral("value")).toString();
  form->fill(fillOf(*interval, swim_.poolMetres, offered));
}

void FitImportState::retranslate() {
  emit textsChanged();
  emit lengthsChanged();
}

}  // namespace mirlo
