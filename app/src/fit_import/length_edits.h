// SPDX-License-Identifier: GPL-3.0-or-later
// The swimmer's corrections of an interval's lengths, each giving the lengths after it: two
// neighbours made one (the watch saw a turn mid-length), one made two (it missed a turn), and a
// length's stroke set. An index out of range changes nothing.
#pragma once

#include "fit_import/imported_swim.h"

#include <vector>

namespace mirlo {

// The length and the one after it as one: times and strokes added (strokes unknown when either
// is), the first one's stroke.
std::vector<SwimLength> mergedWithNext(std::vector<SwimLength> lengths, int index);

// The length as two of its stroke: the strokes halved (the first half takes an odd one), the
// time shared in proportion to the halves' strokes when both have some, else in halves.
std::vector<SwimLength> splitInTwo(std::vector<SwimLength> lengths, int index);

std::vector<SwimLength> withStroke(std::vector<SwimLength> lengths, int index, fit::SwimStroke stroke);

}  // namespace mirlo
