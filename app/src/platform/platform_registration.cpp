// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_registration.h"

#include "platform/device_info.h"
#include "platform/well_known_paths.h"

#include <mirlo/key_value_store.h>

namespace mirlo {

// Pairs each platform service with its name and a function that installs it. Building the list
// installs nothing: the work runs when installPlatformServices calls each function, so a failure
// stays with its own service. A null urlLauncher is captured as it is and makes setUrlLauncher
// throw then.
std::vector<PlatformServiceInstaller> platformServiceInstallers(plugins::UrlLauncher* urlLauncher) {
  return {
      {QStringLiteral("device information"),
       [] { PlatformServices::setDeviceInfo(std::make_unique<DeviceInfo>(DeviceInfo::current())); }},
      {QStringLiteral("paths of well-known folders"),
       [] {
         PlatformServices::setWellKnownPaths(
             std::make_unique<WellKnownPaths>(WellKnownPaths::current()));
       }},
      {QStringLiteral("key-value store"),
       [] { PlatformServices::setKeyValueStore(std::make_shared<SettingsKeyValueStore>()); }},
      {QStringLiteral("URL launcher"),
       [urlLauncher] { PlatformServices::setUrlLauncher(urlLauncher); }},
  };
}

}  // namespace mirlo
