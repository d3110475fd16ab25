// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide platform services that the application installs before its entry runs:
// device information, the paths of well-known folders, the key-value store and the URL
// launcher. Each is installed by itself, so that one that cannot be set up leaves the others
// working and start-up going.
#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

namespace mirlo {

class DeviceInfo;
class WellKnownPaths;
class KeyValueStore;
namespace plugins {
class UrlLauncher;
}

class PlatformServices {
public:
  // The installed services; nullptr for one that is not (or could not be) installed.
  static DeviceInfo* deviceInfo();
  static WellKnownPaths* wellKnownPaths();
  static KeyValueStore* keyValueStore();
  static plugins::UrlLauncher* urlLauncher();

  static void setDeviceInfo(std::unique_ptr<DeviceInfo> service);
  static void setWellKnownPaths(std::unique_ptr<WellKnownPaths> service);
  static void setKeyValueStore(std::shared_ptr<KeyValueStore> service);
  // The engine's URL launcher plug-in, which outlives the application. Throws
  // std::runtime_error when there is none.
  static void setUrlLauncher(plugins::UrlLauncher* plugin);

  // Removes every installed service (tests).
  static void reset();
};

// One service installation: its name as the debug log shows it and the code that installs it.
// The installer reports a failure by throwing (std::exception; its message is the error).
struct PlatformServiceInstaller {
  QString name;
  std::function<void()> install;
};

// Runs the installers in order. A failing one leaves one debug-log line naming the service and
// the error; the next one is installed all the same.
void installPlatformServices(const std::vector<PlatformServiceInstaller>& installers);

}  // namespace mirlo
