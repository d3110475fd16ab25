// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/seconds_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace mirlo {

// Formats into a stack buffer with std::to_chars, which ignores the locale; it writes no
// terminating zero, so the length comes from the returned end.
std::optional<QString> secondsText(double seconds) {
  if (!std::isfinite(seconds)) return std::nullopt;
  char digits[64];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed);
  if (error != std::errc()) return std::nullopt;
  return QString::fromLatin1(digits, end - digits);
}

}  // namespace mirlo
