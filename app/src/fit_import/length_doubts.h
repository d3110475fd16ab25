// SPDX-License-Identifier: GPL-3.0-or-later
// The lengths of an interval that cannot be right as the watch counted them: one far slower or
// faster than the interval's usual length (a missed turn makes one length of two, a turn seen
// mid-length two of one), strokes far from the usual count of its stroke, and a length without
// strokes that is not a drill, and a time no length takes (none at all, or a day or more).
#pragma once

#include "fit_import/imported_swim.h"

#include <QtCore/QFlags>

#include <vector>

namespace mirlo {

enum class LengthDoubt {
  slower = 1,
  faster = 2,
  strokesOff = 4,
  noStrokes = 8,
  impossibleTime = 16,
};
Q_DECLARE_FLAGS(LengthDoubts, LengthDoubt)
Q_DECLARE_OPERATORS_FOR_FLAGS(LengthDoubts)

// One entry per length, in order; n log n in the number of lengths.
std::vector<LengthDoubts> lengthDoubts(const std::vector<SwimLength>& lengths);

}  // namespace mirlo
