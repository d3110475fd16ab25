// SPDX-License-Identifier: GPL-3.0-or-later
// Times travel as decimal seconds but are computed in whole hundredths, so that values such
// as 29.10 or 65.57 stay exact (no binary floating point on the way).
#pragma once

#include <QtCore/QStringView>

#include <optional>

namespace mirlo::service {

// Reads a non-negative decimal text ("65.57", "60.0", "102") as hundredths of a unit,
// rounding half up past the second decimal. No sign, exponent or blanks; at most 9 digits
// before the point. Nothing for anything else.
std::optional<qint64> parseHundredths(QStringView text);

// Hundredths as a JSON-ready number of seconds (65.57 for 6557).
double hundredthsToSeconds(qint64 hundredths);

}  // namespace mirlo::service
