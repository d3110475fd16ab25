// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/swim_event.h"

#include "records/formats.h"

namespace mirlo {

// Fills the name's pattern with the translated stroke first, then the distance.
QString eventName(const SwimEvent& event) {
  return QStringLiteral("%1 %2m").arg(transferIdToStyle(event.styleCode)).arg(event.distance);
}

}  // namespace mirlo
