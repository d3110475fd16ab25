// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/fit/pool_swim.h>

namespace mirlo::fit {
namespace {

// 1989-12-31 00:00 UTC.
constexpr std::chrono::sys_days kFitEpoch = std::chrono::sys_days{std::chrono::year{1989} / 12 / 31};
// 268,435,456 seconds, about eight and a half years after the epoch; isDate takes smaller counts
// for no date.
constexpr std::uint32_t kFirstDate = 0x1000'0000;
// Kiribati's Line Islands are at UTC+14, Baker Island at UTC−12.
constexpr std::chrono::seconds kFurthestFromUtc = std::chrono::hours{14};

}  // namespace

std::chrono::sys_seconds FitTime::utc() const { return kFitEpoch + std::chrono::seconds{sinceFitEpoch}; }

bool FitTime::isDate() const { return sinceFitEpoch >= kFirstDate; }

std::optional<std::chrono::seconds> PoolSwim::localTimeOffset() const {
  if (!activity || !activity->timestamp || !activity->localTimestamp) return std::nullopt;
  const FitTime utc = *activity->timestamp;
  const FitTime local{*activity->localTimestamp};
  if (!utc.isDate() || !local.isDate()) return std::nullopt;
  // Widened to 64 bits before subtracting: west of UTC local is the smaller, and unsigned
  // arithmetic would wrap instead of giving, say, -18000 for five hours behind.
  const std::chrono::seconds offset{std::int64_t{local.sinceFitEpoch} - utc.sinceFitEpoch};
  // Exactly 14 hours either way still passes.
  if (std::chrono::abs(offset) > kFurthestFromUtc) return std::nullopt;
  return offset;
}

}  // namespace mirlo::fit
