// SPDX-License-Identifier: GPL-3.0-or-later
// TEST DOUBLE: see stand_in_plugins.h.
#include "stand_in_plugins.h"

#include <mirlo/engine.h>

#include <string>

namespace {

std::string& CallOrder() {
  static std::string order;
  return order;
}

void Register(MirloPluginRegistrarRef registrar, const char* name) {
  if (!CallOrder().empty()) CallOrder() += ",";
  CallOrder() += name;
  // The instance is the plug-in's own name, so a test can tell which registrar it went to.
  MirloPluginRegistrarPublish(registrar, const_cast<char*>(name), nullptr);
}

}  // namespace

extern "C" {

STAND_IN_PLUGINS_EXPORT void SystemColorsPluginRegister(MirloPluginRegistrarRef registrar) {
  Register(registrar, "system_colors");
}

STAND_IN_PLUGINS_EXPORT void FirebaseAuthPluginRegister(MirloPluginRegistrarRef registrar) {
  Register(registrar, "firebase_auth");
}

STAND_IN_PLUGINS_EXPORT void FirebaseCorePluginRegister(MirloPluginRegistrarRef registrar) {
  Register(registrar, "firebase_core");
}

STAND_IN_PLUGINS_EXPORT void UrlLauncherPluginRegister(MirloPluginRegistrarRef registrar) {
  Register(registrar, "url_launcher");
}

const char* StandInPluginsCallOrder(void) { return CallOrder().c_str(); }

void StandInPluginsReset(void) { CallOrder().clear(); }

}  // extern "C"
