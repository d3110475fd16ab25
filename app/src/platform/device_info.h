// SPDX-License-Identifier: GPL-3.0-or-later
// What the application may ask about the machine it runs on.
#pragma once

#include <QtCore/QString>

namespace mirlo {

class DeviceInfo {
public:
  // Reads the facts of this machine once.
  static DeviceInfo current();

  QString productName;   // operating system and version, as a person reads it
  QString kernelVersion;
  QString cpuArchitecture;
  QString hostName;
};

}  // namespace mirlo
