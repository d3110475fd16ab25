// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_NATIVE_PLUGINS_H_
#define MIRLO_HOST_WINDOWS_NATIVE_PLUGINS_H_

#include <mirlo/engine.h>

// The registration functions of the four native plug-ins that the executable links.
extern "C" {
void SystemColorsPluginRegister(MirloPluginRegistrarRef registrar);
void FirebaseAuthPluginRegister(MirloPluginRegistrarRef registrar);
void FirebaseCorePluginRegister(MirloPluginRegistrarRef registrar);
void UrlLauncherPluginRegister(MirloPluginRegistrarRef registrar);
}

// Registers the native plug-ins with the engine, each under its own name.
void RegisterNativePlugins(MirloEngineRef engine);

#endif  // MIRLO_HOST_WINDOWS_NATIVE_PLUGINS_H_
