// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/length_doubts.h"

#include <algorithm>
#include <cmath>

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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool farAbove(double value, double usual) { return value > usual * kFarRatio; }
bool farBelow(double value, double usual) { return value * kFarRatio < usual; }

bool counted(const SwimLength& length) { return length.strokes.value_or(0) > 0; }

// The usual stroke count of a stroke in the interval; none with too few counted lengths of it.
std::optional<double> usualStrokes(const std::vector<SwimLength>& lengths, std::optional<fit::SwimStroke> stroke) {
  std::vector<double> counts;
  for (const SwimLength& length : lengths)
    if (counted(length) && length.stroke == stroke) counts.push_back(*length.strokes);
  if (counts.size() < kFewestToCompare) return std::nullopt;
  return median(counts);
}

}  // namespace

std::vector<LengthDoubts> lengthDoubts(const std::vector<SwimLength>& lengths) {
  std::vector<double> times;
  for (const SwimLength& length : lengths) times.push_back(double(length.milliseconds));
  const bool timesCompared = times.size() >= kFewestToCompare;
  const double usualTime = timesCompared ? median(times) : 0;
  std::vector<LengthDoubts> doubts;
  for (const SwimLength& length : lengths) {
    LengthDoubts doubt;
    if (timesCompared && farAbove(double(length.milliseconds), usualTime)) doubt |= LengthDoubt::slower;
    if (timesCompared && farBelow(double(length.milliseconds), usualTime)) doubt |= LengthDoubt::faster;
    if (!counted(length) && length.stroke != fit::SwimStroke::drill) doubt |= LengthDoubt::noStrokes;
    const std::optional<double> usual = usualStrokes(lengths, length.stroke);
    if (counted(length) && usual && std::abs(*length.strokes - *usual) >= kStrokeSlack &&
        (farAbove(*length.strokes, *usual) || farBelow(*length.strokes, *usual)))
      doubt |= LengthDoubt::strokesOff;
    doubts.push_back(doubt);
  }
  return doubts;
}

}  // namespace mirlo
