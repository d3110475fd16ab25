// SPDX-License-Identifier: GPL-3.0-or-later
// The application's installation of its platform services, run before its entry.
#pragma once

#include "platform/platform_services.h"

namespace mirlo::plugins {
class UrlLauncher;
}

namespace mirlo {

// The four installers in their fixed order: device information, paths of well-known folders,
// key-value store, URL launcher (over urlLauncher, the engine's plug-in; null when the host
// registered none).
std::vector<PlatformServiceInstaller> platformServiceInstallers(plugins::UrlLauncher* urlLauncher);

}  // namespace mirlo
