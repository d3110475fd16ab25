// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/fit/pool_swim.h>

namespace mirlo::fit {
namespace {

// 1989-12-31 00:00 UTC.
constexpr std::chrono::sys_days kFitEpoch = std::chrono::sys_days{std::chrono::year{1989} / 12 / 31};

}  // namespace

std::chrono::sys_seconds FitTime::utc() const { return kFitEpoch + std::chrono::seconds{sinceFitEpoch}; }

std::optional<std::chrono::seconds> PoolSwim::localTimeOffset() const {
  if (!activity || !activity->timestamp || !activity->localTimestamp) return std::nullopt;
  return std::chrono::seconds{std::int64_t{*activity->localTimestamp} - activity->timestamp->sinceFitEpoch};
}

}  // namespace mirlo::fit
