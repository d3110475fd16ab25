// SPDX-License-Identifier: GPL-3.0-or-later
// Tests only: writes a PoolSwim as a FIT file, in any of the ways a watch may, so that reading
// the file back must give the same swim.
#pragma once

#include "fit_writer.h"

#include <mirlo/fit/pool_swim.h>

#include <cstddef>
#include <functional>

namespace mirlo::fit::test {

// The kinds of message written; records carry only a time, which the reader skips but which
// compressed-timestamp headers count from.
enum Kind : std::size_t { kFileId, kSession, kLap, kLength, kActivity, kRecord, kKinds };

struct WriteOptions {
  FitWriter::Header header;
  bool absentAsInvalid = false;        // write an absent field with its invalid value, not leave it out
  bool compressedLengthTimes = false;  // a length's time in its header when the last time allows
  std::uint8_t developerBytes = 0;     // a developer field of that size on every length
  std::array<bool, kKinds> bigEndian{};
  std::array<std::uint8_t, kKinds> localType{0, 1, 2, 3, 4, 5};  // shared ones are defined anew
  std::vector<FitTime> recordTimes;
  // The next message's kind, as an index into the kinds that have messages left; kind order
  // when not set.
  std::function<std::size_t(std::size_t)> pickNext;
  // When not 0, the messages after the first chainAfter go into a second FIT file, chained
  // after the first.
  std::size_t chainAfter = 0;
};

std::vector<std::uint8_t> writePoolSwim(const PoolSwim& swim, const WriteOptions& options);

}  // namespace mirlo::fit::test
