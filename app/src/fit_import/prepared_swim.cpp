// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/prepared_swim.h"

#include <filesystem>

namespace mirlo {

// Gathers what the page needs into one plain value that can be handed over whole. A refusal's text
// is kept first, then the outcome decides: a problem ends the work with no swim, otherwise the
// swim is moved in and its doubts worked out. The doubts run parallel to the intervals, so the
// same index must be used for both.
PreparedSwim prepareSwim(const fit::ReadResult& read) {
  PreparedSwim prepared;
  if (const auto* refusal = std::get_if<fit::Refusal>(&read)) prepared.refusal = QString::fromStdString(refusal->message);
  ImportOutcome outcome = importPoolSwim(read);
  if (auto* problem = std::get_if<ImportProblem>(&outcome)) {
    prepared.problem = *problem;
    return prepared;
  }
  prepared.swim = std::move(std::get<ImportedSwim>(outcome));
  prepared.doubts.reserve(prepared.swim.intervals.size());
  for (const SwimInterval& interval : prepared.swim.intervals) prepared.doubts.push_back(lengthDoubts(interval.lengths));
  return prepared;
}

PreparedSwim prepareSwimFile(const QString& localPath) {
  // Passing UTF-16 to the path keeps names outside the local code page intact on Windows.
  return prepareSwim(fit::readPoolSwimFile(std::filesystem::path(localPath.toStdU16String())));
}

}  // namespace mirlo
