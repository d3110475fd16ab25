// SPDX-License-Identifier: GPL-3.0-or-later
// FINA (World Aquatics) points: P = 1000 × (B / T)³, truncated, with B the base time of the
// event and T the swim's time.
#pragma once

#include <QtCore/QtGlobal>

namespace mirlo::points {

// Both times in hundredths of a second, positive, as parseHundredths reads them. Computed on integers, so a swim exactly at
// a boundary (B = 20.37, T = 29.10 gives 343) is not pushed below it by rounding.
qint64 finaPoints(qint64 baseHundredths, qint64 timeHundredths);

}  // namespace mirlo::points
