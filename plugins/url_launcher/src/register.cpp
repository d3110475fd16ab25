// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/plugins/desktop_url_launcher.h>

// Publishes a heap-allocated launcher together with the callback that deletes it.
extern "C" void UrlLauncherPluginRegister(MirloPluginRegistrarRef registrar) {
  // Held as QObject* because the callback casts the void* back to exactly that type.
  QObject* launcher = new mirlo::plugins::DesktopUrlLauncher;
  MirloPluginRegistrarPublish(registrar, launcher,
                              [](void* instance) { delete static_cast<QObject*>(instance); });
}
