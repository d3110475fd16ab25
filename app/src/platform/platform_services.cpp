// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_services.h"

#include "platform/device_info.h"
#include "platform/url_launcher.h"
#include "platform/well_known_paths.h"

#include <mirlo/debug_log.h>
#include <mirlo/key_value_store.h>

#include <exception>

namespace mirlo {
namespace {

struct Services {
  std::unique_ptr<DeviceInfo> deviceInfo;
  std::unique_ptr<WellKnownPaths> wellKnownPaths;
  std::shared_ptr<KeyValueStore> keyValueStore;
  std::unique_ptr<UrlLauncher> urlLauncher;
};

Services& services() {
  // Lives until the process ends: screens may still reach the store while the engine shuts down.
  static auto* instance = new Services;
  return *instance;
}

}  // namespace

DeviceInfo* PlatformServices::deviceInfo() { return services().deviceInfo.get(); }
WellKnownPaths* PlatformServices::wellKnownPaths() { return services().wellKnownPaths.get(); }
KeyValueStore* PlatformServices::keyValueStore() { return services().keyValueStore.get(); }
UrlLauncher* PlatformServices::urlLauncher() { return services().urlLauncher.get(); }

void PlatformServices::setDeviceInfo(std::unique_ptr<DeviceInfo> service) {
  services().deviceInfo = std::move(service);
}
void PlatformServices::setWellKnownPaths(std::unique_ptr<WellKnownPaths> service) {
  services().wellKnownPaths = std::move(service);
}
void PlatformServices::setKeyValueStore(std::shared_ptr<KeyValueStore> service) {
  services().keyValueStore = std::move(service);
}
void PlatformServices::setUrlLauncher(std::unique_ptr<UrlLauncher> service) {
  services().urlLauncher = std::move(service);
}

void PlatformServices::reset() { services() = Services{}; }

void installPlatformServices(const std::vector<PlatformServiceInstaller>& installers) {
  for (const auto& installer : installers) {
    try {
      installer.install();
    } catch (const std::exception& error) {
      debugLog(QStringLiteral("Could not register %1: %2")
                   .arg(installer.name, QString::fromUtf8(error.what())));
    } catch (...) {
      debugLog(QStringLiteral("Could not register %1: unknown error").arg(installer.name));
    }
  }
}

}  // namespace mirlo
