// SPDX-License-Identifier: GPL-3.0-or-later
#include "native_plugins.h"

#include <mirlo/plugins/firebase_auth.h>
#include <mirlo/plugins/firebase_core.h>
#include <mirlo/plugins/system_colors.h>
#include <mirlo/plugins/url_launcher.h>

namespace mirlo::host {

// Asks the engine for a registrar under each plug-in's name and passes it straight to that
// plug-in's register function. The handle is used as it comes, so main calls this after finding
// the engine non-null and before running its loop.
void registerNativePlugins(MirloEngineRef engine) {
  SystemColorsPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kSystemColorsPluginName));
  FirebaseAuthPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kFirebaseAuthPluginName));
  FirebaseCorePluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kFirebaseCorePluginName));
  UrlLauncherPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kUrlLauncherPluginName));
}

}  // namespace mirlo::host
