// SPDX-License-Identifier: GPL-3.0-or-later
// A watch's pool swim as the import works on it: the intervals (the laps with active lengths),
// each with its local start date, its pool's length and its active lengths. A file the import
// cannot take gives the reason instead, for a message in the swimmer's language.
#pragma once

#include <mirlo/fit/reader.h>

#include <QtCore/QDate>

#include <optional>
#include <variant>
#include <vector>

namespace mirlo {

// A length lasts less than a day: a longer time is a damaged field, kept at a day so that sums
// of lengths stay far inside their integers.
inline constexpr qint64 kLongestLengthMilliseconds = 24 * 3600 * 1000;

struct SwimLength {
  qint64 milliseconds = 0;  // 0 to kLongestLengthMilliseconds
  std::optional<int> strokes;  // none: the watch counted none
  std::optional<fit::SwimStroke> stroke;
  bool operator==(const SwimLength&) const = default;
};

struct SwimInterval {
  QDate localDate;      // invalid when the file gives no date for it
  int poolMetres = 0;   // 25 or 50: its session's pool
  std::vector<SwimLength> lengths;
};

struct ImportedSwim {
  std::vector<SwimInterval> intervals;
};

enum class ImportProblem {
  unreadable,  // the reader's refusals, as the swimmer can tell them apart
  tooLarge,
  notFit,
  damaged,
  truncated,
  unknownVersion,  // a FIT protocol version the reader does not know
  tooMany,         // more sessions, laps or lengths than any day of swimming holds
  noPoolSwim,  // no lap-swimming session with a pool length, or no active length in it
  yardsPool,   // the record keeps metres
  otherPool,   // neither 25 m nor 50 m: lengths do not add up to the form's 50 m laps
};

using ImportOutcome = std::variant<ImportedSwim, ImportProblem>;

// Each length goes into at most one interval, and the work grows with the file, not with the
// product of its laps and lengths.
ImportOutcome importPoolSwim(const fit::ReadResult& read);

}  // namespace mirlo
