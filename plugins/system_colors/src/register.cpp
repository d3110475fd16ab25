// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/plugins/system_colors.h>

#if defined(_WIN32)
#include "registry_system_colors.h"
#else
#include "portal_system_colors.h"
#endif

extern "C" void SystemColorsPluginRegister(MirloPluginRegistrarRef registrar) {
#if defined(_WIN32)
  auto* reader = new mirlo::plugins::RegistrySystemColors;
  // The handler casts its void* straight back to RegistrySystemColors*, so reader is passed with
  // that type, not as QObject*.
  MirloPluginRegistrarAddTopLevelWindowProcDelegate(
      registrar, &mirlo::plugins::RegistrySystemColors::handleTopLevelMessage, reader);
#else
  auto* reader = new mirlo::plugins::PortalSystemColors;
#endif
  // Here the void* must hold a QObject*, the type the deleter casts back to.
  MirloPluginRegistrarPublish(registrar, static_cast<QObject*>(reader),
                              [](void* instance) { delete static_cast<QObject*>(instance); });
}
