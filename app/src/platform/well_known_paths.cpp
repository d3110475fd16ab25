// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/well_known_paths.h"

#include <QtCore/QStandardPaths>

#include <stdexcept>

namespace mirlo {

// Asks Qt for the five per-user folders and fails early when the one for application data is
// missing.
WellKnownPaths WellKnownPaths::current() {
  const auto location = [](QStandardPaths::StandardLocation kind) {
    return QStandardPaths::writableLocation(kind);
  };
  // The order must match the field order in the header: the fields are all QString, so a swap
  // would compile unnoticed.
  WellKnownPaths paths{location(QStandardPaths::AppDataLocation),
                       location(QStandardPaths::CacheLocation),
                       location(QStandardPaths::TempLocation),
                       location(QStandardPaths::DocumentsLocation),
                       location(QStandardPaths::DownloadLocation)};
  // The other four may still be empty here.
  if (paths.applicationData.isEmpty())
    throw std::runtime_error("the platform names no folder for application data");
  return paths;
}

}  // namespace mirlo
