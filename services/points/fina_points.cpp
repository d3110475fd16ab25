// SPDX-License-Identifier: GPL-3.0-or-later
#include "fina_points.h"

namespace mirlo::points {

qint64 finaPoints(qint64 baseHundredths, qint64 timeHundredths) {
  // Cubes of hundredths overflow 64 bits for slow swims (T³ passes 9.2 × 10^18 above about
  // 35 minutes), so the cubes are taken in 128 bits.
  using Wide = __int128;
  const Wide b = baseHundredths;
  const Wide t = timeHundredths;
  return static_cast<qint64>(Wide(1000) * b * b * b / (t * t * t));
}

}  // namespace mirlo::points
