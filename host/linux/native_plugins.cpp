#include "native_plugins.h"

#include <mirlo/plugins/system_colors.h>
#include <mirlo/plugins/url_launcher.h>

// The Firebase plug-ins come with the identity platform, built into the executable.
#if defined(MIRLO_HAVE_FIREBASE_AUTH_PLUGIN)
extern "C" void FirebaseAuthPluginRegister(MirloPluginRegistrarRef registrar);
#endif
#if defined(MIRLO_HAVE_FIREBASE_CORE_PLUGIN)
extern "C" void FirebaseCorePluginRegister(MirloPluginRegistrarRef registrar);
#endif

namespace mirlo::host {

void registerNativePlugins(MirloEngineRef engine) {
  SystemColorsPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kSystemColorsPluginName));
#if defined(MIRLO_HAVE_FIREBASE_AUTH_PLUGIN)
  FirebaseAuthPluginRegister(MirloEngineGetRegistrarForPlugin(engine, "firebase_auth"));
#endif
#if defined(MIRLO_HAVE_FIREBASE_CORE_PLUGIN)
  FirebaseCorePluginRegister(MirloEngineGetRegistrarForPlugin(engine, "firebase_core"));
#endif
  UrlLauncherPluginRegister(
      MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kUrlLauncherPluginName));
}

}  // namespace mirlo::host
