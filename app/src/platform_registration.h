// SPDX-License-Identifier: GPL-3.0-or-later
// The application's installation of its platform services, run before its entry.
#pragma once

#include "platform_services.h"

namespace mirlo {

// The four installers in their fixed order: device information, paths of well-known folders,
// key-value store, URL launcher. findPlugin looks a native plug-in up by name in the engine.
std::vector<PlatformServiceInstaller> platformServiceInstallers(
    std::function<void*(const char*)> findPlugin);

}  // namespace mirlo
