#include "native_plugins.h"

#include <mirlo/plugins/system_colors.h>
#include <mirlo/plugins/url_launcher.h>

// The Firebase plug-ins come with the identity platform.
#if defined(MIRLO_HAVE_FIREBASE_AUTH_PLUGIN)
#include <mirlo/plugins/firebase_auth.h>
#endif
#if defined(MIRLO_HAVE_FIREBASE_CORE_PLUGIN)
#include <mirlo/plugins/firebase_core.h>
#endif

namespace mirlo::host {

void registerNativePlugins(MirloEngineRef engine) {
  SystemColorsPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kSystemColorsPluginName));
#if defined(MIRLO_HAVE_FIREBASE_AUTH_PLUGIN)
  FirebaseAuthPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kFirebaseAuthPluginName));
#endif
#if defined(MIRLO_HAVE_FIREBASE_CORE_PLUGIN)
  FirebaseCorePluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kFirebaseCorePluginName));
#endif
  UrlLauncherPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kUrlLauncherPluginName));
}

}  // namespace mirlo::host
