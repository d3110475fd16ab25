// SPDX-License-Identifier: GPL-3.0-or-later
#include "native_plugins.h"

// Hands each plug-in's registration function a registrar obtained from the engine under that
// plug-in's name, so the engine must already exist.
void RegisterNativePlugins(MirloEngineRef engine) {
  SystemColorsPluginRegister(MirloEngineGetRegistrarForPlugin(engine, "system_colors"));
  FirebaseAuthPluginRegister(MirloEngineGetRegistrarForPlugin(engine, "firebase_auth"));
  FirebaseCorePluginRegister(MirloEngineGetRegistrarForPlugin(engine, "firebase_core"));
  UrlLauncherPluginRegister(MirloEngineGetRegistrarForPlugin(engine, "url_launcher"));
}
