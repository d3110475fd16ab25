// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/length_edits.h"

namespace mirlo {
namespace {

// Each edit works on its own copy of the interval's lengths and hands that copy back, so a caller
// keeps the old lengths until it stores the result. The index is checked before anything is
// touched, and a bad one gives the list back as it came. A merge makes the list one shorter and a
// split one longer, so the indices after the edited length shift by one.
bool holds(const std::vector<SwimLength>& lengths, int index) {
  return index >= 0 && std::size_t(index) < lengths.size();
}

}  // namespace

std::vector<SwimLength> mergedWithNext(std::vector<SwimLength> lengths, int index) {
  // The last length has no neighbour and is left alone; -1 is refused apart because its neighbour,
  // 0, would pass the check.
  if (!holds(lengths, index + 1) || index < 0) return lengths;
  SwimLength& first = lengths[index];
  const SwimLength& next = lengths[index + 1];
  first.milliseconds += next.milliseconds;
  first.strokes = first.strokes && next.strokes ? std::optional<int>(*first.strokes + *next.strokes) : std::nullopt;
  // next refers into the vector, so its time and strokes must be read before this erase.
  lengths.erase(lengths.begin() + index + 1);
  return lengths;
}

std::vector<SwimLength> splitInTwo(std::vector<SwimLength> lengths, int index) {
  if (!holds(lengths, index)) return lengths;
  const SwimLength whole = lengths[index];
  SwimLength first = whole, second = whole;
  if (whole.strokes) {
    first.strokes = (*whole.strokes + 1) / 2;
    second.strokes = *whole.strokes / 2;
  }
  // A single stroke halves into 1 and 0, which would leave the second half without time, so such a
  // length is shared evenly.
  const bool shareByStrokes = first.strokes.value_or(0) > 0 && second.strokes.value_or(0) > 0;
  // 34000 ms with 17 strokes: the halves have 9 and 8, so the first gets 34000 * 9 / 17 = 18000 ms
  // and the second 16000.
  first.milliseconds = shareByStrokes ? whole.milliseconds * *first.strokes / *whole.strokes : whole.milliseconds / 2;
  // Taken as the remainder, so the two times add up to the whole whatever the division rounds off.
  second.milliseconds = whole.milliseconds - first.milliseconds;
  lengths[index] = first;
  lengths.insert(lengths.begin() + index + 1, second);
  return lengths;
}

std::vector<SwimLength> withStroke(std::vector<SwimLength> lengths, int index, fit::SwimStroke stroke) {
  if (holds(lengths, index)) lengths[index].stroke = stroke;
  return lengths;
}

}  // namespace mirlo
