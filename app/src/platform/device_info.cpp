// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device_info.h"

#include <QtCore/QSysInfo>

namespace mirlo {

// Takes a snapshot of four QSysInfo values; their order must match the declaration order of
// DeviceInfo's fields.
DeviceInfo DeviceInfo::current() {
  return DeviceInfo{QSysInfo::prettyProductName(), QSysInfo::kernelVersion(),
                    QSysInfo::currentCpuArchitecture(), QSysInfo::machineHostName()};
}

}  // namespace mirlo
