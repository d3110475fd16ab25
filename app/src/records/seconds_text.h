// SPDX-License-Identifier: GPL-3.0-or-later
// A time in seconds as plain decimal text, as the points service and the CSV export take it.
#pragma once

#include <QtCore/QString>

#include <optional>

namespace mirlo {

// The shortest decimal that reads back as the same number, without an exponent: 65.57, 60.
// Nothing for a number that is not finite or needs more than 64 characters (10^64 s or more):
// such a number is never sent or written in part.
std::optional<QString> secondsText(double seconds);

}  // namespace mirlo
