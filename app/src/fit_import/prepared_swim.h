// SPDX-License-Identifier: GPL-3.0-or-later
// A watch's file made ready for the import page with all of its heavy work done: read, its
// intervals found, each interval's doubtful lengths marked. It runs beside the window, so it
// touches no object of the window's thread and no text of the current language.
#pragma once

#include "fit_import/imported_swim.h"
#include "fit_import/length_doubts.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

namespace mirlo {

struct PreparedSwim {
  std::optional<ImportProblem> problem;
  ImportedSwim swim;                              // empty with a problem
  std::vector<std::vector<LengthDoubts>> doubts;  // of each interval's lengths
  QString refusal;  // why the reader refused the file, for the debug log; empty when it read it
};

PreparedSwim prepareSwim(const fit::ReadResult& read);
PreparedSwim prepareSwimFile(const QString& localPath);

}  // namespace mirlo
