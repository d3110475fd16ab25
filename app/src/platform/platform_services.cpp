// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_services.h"

#include "platform/device_info.h"
#include "platform/well_known_paths.h"

#include <mirlo/debug_log.h>
#include <mirlo/key_value_store.h>
#include <mirlo/plugins/url_launcher.h>

#include <exception>
#include <stdexcept>

namespace mirlo {
namespace {

// Keeps the process-wide services in one heap-allocated struct, created on first use and shared by
// the getters and setters. Installers fill it through the setters; until then a getter returns
// null.
struct Services {
  std::unique_ptr<DeviceInfo> deviceInfo;
  std::unique_ptr<WellKnownPaths> wellKnownPaths;
  std::shared_ptr<KeyValueStore> keyValueStore;
  plugins::UrlLauncher* urlLauncher = nullptr;  // the engine's plug-in, which the host owns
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
plugins::UrlLauncher* PlatformServices::urlLauncher() { return services().urlLauncher; }

// Replacing a service destroys the one held before, so a pointer taken earlier from the getter
// must not be used afterwards.
void PlatformServices::setDeviceInfo(std::unique_ptr<DeviceInfo> service) {
  services().deviceInfo = std::move(service);
}
void PlatformServices::setWellKnownPaths(std::unique_ptr<WellKnownPaths> service) {
  services().wellKnownPaths = std::move(service);
}
// Replacement drops only this reference; the old store lives on while another shared_ptr holds it.
void PlatformServices::setKeyValueStore(std::shared_ptr<KeyValueStore> service) {
  services().keyValueStore = std::move(service);
}
void PlatformServices::setUrlLauncher(plugins::UrlLauncher* plugin) {
  // Throwing before the assignment keeps the launcher already set, and gives
  // installPlatformServices a message to log.
  if (!plugin) throw std::runtime_error("the \"url_launcher\" plug-in is not registered");
  services().urlLauncher = plugin;
}

// Owned services are destroyed, but the launcher pointer is only cleared. The struct itself stays
// allocated for later installs.
void PlatformServices::reset() { services() = Services{}; }

void installPlatformServices(const std::vector<PlatformServiceInstaller>& installers) {
  for (const auto& installer : installers) {
    // The try sits inside the loop so that a throw ends one installer, not the run. An empty
    // install function throws std::bad_function_call and is logged likewise.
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
