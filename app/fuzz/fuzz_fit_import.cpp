// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a watch's file, through everything the import does with it:
// the reader, the intervals, the marks of their lengths, the corrections a swimmer would make
// to the marked ones, and the entry form's fill. Run with inputs as large as a crafted file
// needs (-max_len), a time limit per input and a memory limit: work or memory that grows with
// the square of the file fails it as surely as a memory fault does.
#include "fit_import/length_edits.h"
#include "fit_import/prepared_swim.h"
#include "fit_import/swim_fill.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace mirlo;

// A swimmer corrects a few lengths, not thousands; each correction copies the interval.
constexpr int kCorrectionsPerInterval = 16;

std::vector<SwimLength> corrected(std::vector<SwimLength> lengths, const std::vector<LengthDoubts>& doubts) {
  int corrections = 0;
  // From the back, so that a merge or a split leaves the marks before it in place.
  for (std::size_t i = lengths.size(); i-- > 0 && corrections < kCorrectionsPerInterval;) {
    const LengthDoubts doubt = doubts[i];
    if (doubt & LengthDoubt::slower) lengths = splitInTwo(std::move(lengths), int(i));
    else if (doubt & LengthDoubt::faster) lengths = mergedWithNext(std::move(lengths), int(i));
    else if (doubt & LengthDoubt::noStrokes) lengths = withStroke(std::move(lengths), int(i), fit::SwimStroke::drill);
    else continue;
    ++corrections;
  }
  return lengths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PreparedSwim prepared = prepareSwim(fit::readPoolSwim({data, size}));
  if (prepared.problem.has_value() == !prepared.swim.intervals.empty()) std::abort();
  if (prepared.doubts.size() != prepared.swim.intervals.size()) std::abort();
  const QStringList offered{QStringLiteral("50m"), QStringLiteral("100m"), QStringLiteral("200m")};
  for (std::size_t i = 0; i < prepared.swim.intervals.size(); ++i) {
    SwimInterval interval = prepared.swim.intervals[i];
    if (interval.poolMetres != 25 && interval.poolMetres != 50) std::abort();
    if (prepared.doubts[i].size() != interval.lengths.size()) std::abort();
    for (const SwimLength& length : interval.lengths)
      if (length.milliseconds < 0 || length.milliseconds > kLongestLengthMilliseconds) std::abort();
    const qint64 time = millisecondsOf(interval.lengths);
    interval.lengths = corrected(std::move(interval.lengths), prepared.doubts[i]);
    if (lengthDoubts(interval.lengths).size() != interval.lengths.size()) std::abort();
    // Lengths are merged and split, never lost: the time stays whole.
    if (interval.lengths.empty() || millisecondsOf(interval.lengths) != time) std::abort();
    const EntryFill fill = fillOf(interval, offered);
    if (fill.laps.size() > std::size_t(kLapRows)) std::abort();
  }
  return 0;
}
