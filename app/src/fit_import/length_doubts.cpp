// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/length_doubts.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace mirlo {
namespace {

// A missed turn gives about twice the usual time and strokes, a turn seen mid-length about
// half. Lengths swum alike stay well inside a third of the usual: the push-off, tiring, and
// even the four strokes of a medley. A length is doubted past halfway between, on a ratio's
// scale: more than 1.5 times the usual, or less than the usual divided by 1.5.
constexpr double kFarRatio = 1.5;
// Stroke counts are small numbers (7 a length of breaststroke): a count one or two away from
// the usual is never doubted, however far its ratio.
constexpr double kStrokeSlack = 3;
// The usual length needs a majority: with two lengths, either may be the wrong one.
constexpr std::size_t kFewestToCompare = 3;

std::optional<double> median(std::vector<double> values) {
  if (values.size() < kFewestToCompare) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool farAbove(double value, double usual) { return value > usual * kFarRatio; }
bool farBelow(double value, double usual) { return value * kFarRatio < usual; }

bool counted(const SwimLength& length) { return length.strokes.value_or(0) > 0; }

// No length is swum in no time, and a day is where a damaged time was cut.
bool impossible(const SwimLength& length) {
  return length.milliseconds <= 0 || length.milliseconds >= kLongestLengthMilliseconds;
}

// The usual stroke count of each stroke in the interval, from its counted lengths; none for a
// stroke with too few of them.
std::map<std::optional<fit::SwimStroke>, std::optional<double>> usualStrokes(const std::vector<SwimLength>& lengths) {
  std::map<std::optional<fit::SwimStroke>, std::vector<double>> counts;
  for (const SwimLength& length : lengths)
    if (counted(length)) counts[length.stroke].push_back(*length.strokes);
  std::map<std::optional<fit::SwimStroke>, std::optional<double>> usual;
  for (auto& [stroke, ofStroke] : counts) usual[stroke] = median(std::move(ofStroke));
  return usual;
}

}  // namespace

std::vector<LengthDoubts> lengthDoubts(const std::vector<SwimLength>& lengths) {
  std::vector<double> times;
  times.reserve(lengths.size());
  for (const SwimLength& length : lengths) times.push_back(double(length.milliseconds));
  const std::optional<double> usualTime = median(std::move(times));
  const auto usualStrokesOf = usualStrokes(lengths);
  std::vector<LengthDoubts> doubts;
  doubts.reserve(lengths.size());
  for (const SwimLength& length : lengths) {
    LengthDoubts doubt;
    // An impossible time says more than a comparison with the others would.
    if (impossible(length)) doubt |= LengthDoubt::impossibleTime;
    else if (usualTime && farAbove(double(length.milliseconds), *usualTime)) doubt |= LengthDoubt::slower;
    else if (usualTime && farBelow(double(length.milliseconds), *usualTime)) doubt |= LengthDoubt::faster;
    if (!counted(length) && length.stroke != fit::SwimStroke::drill) doubt |= LengthDoubt::noStrokes;
    if (counted(length)) {
      const std::optional<double> usual = usualStrokesOf.at(length.stroke);
      if (usual && std::abs(*length.strokes - *usual) >= kStrokeSlack &&
          (farAbove(*length.strokes, *usual) || farBelow(*length.strokes, *usual)))
        doubt |= LengthDoubt::strokesOff;
    }
    doubts.push_back(doubt);
  }
  return doubts;
}

}  // namespace mirlo
