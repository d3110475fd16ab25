// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user folders the application may keep files in or offer to the user.
#pragma once

#include <QtCore/QString>

namespace mirlo {

class WellKnownPaths {
public:
  // Looks the folders up; throws std::runtime_error when the platform names no folder for
  // application data, without which nothing could be kept.
  static WellKnownPaths current();

  QString applicationData;
  QString applicationCache;
  QString temporary;
  QString documents;
  QString downloads;
};

}  // namespace mirlo
