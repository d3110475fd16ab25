// SPDX-License-Identifier: GPL-3.0-or-later
// A watch's pool swim as the import works on it: the pool's length and the intervals (the laps
// with active lengths), each with its local start date and its active lengths. A file the
// import cannot take gives the reason instead, for a message in the swimmer's language.
#pragma once

#include <mirlo/fit/reader.h>

#include <QtCore/QDate>

#include <optional>
#include <variant>
#include <vector>

namespace mirlo {

struct SwimLength {
  qint64 milliseconds = 0;
  std::optional<int> strokes;  // none: the watch counted none
  std::optional<fit::SwimStroke> stroke;
  bool operator==(const SwimLength&) const = default;
};

struct SwimInterval {
  QDate localDate;  // invalid when the file gives no time for it
  std::vector<SwimLength> lengths;
};

struct ImportedSwim {
  int poolMetres = 0;  // 25 or 50
  std::vector<SwimInterval> intervals;
};

enum class ImportProblem {
  unreadable,  // the reader's refusals, as the swimmer can tell them apart
  tooLarge,
  notFit,
  damaged,
  truncated,
  noPoolSwim,  // no lap-swimming session with a pool length, or no active length in it
  yardsPool,   // the record keeps metres
  otherPool,   // neither 25 m nor 50 m: lengths do not add up to the form's 50 m laps
};

using ImportOutcome = std::variant<ImportedSwim, ImportProblem>;

ImportOutcome importPoolSwim(const fit::ReadResult& read);

}  // namespace mirlo
