// SPDX-License-Identifier: GPL-3.0-or-later
// The two C functions the engine looks up in the application library.
#include "app_startup_steps.h"
#include "platform/platform_registration.h"

#include <mirlo/app_interface.h>
#include <mirlo/find_plugin.h>
#include <mirlo/plugins/url_launcher.h>

#if defined(_WIN32)
#include <mirlo/translations/windows_preferred_locales_source.h>
#endif

#if defined(_WIN32)
#define MIRLO_APP_EXPORT __declspec(dllexport)
#else
#define MIRLO_APP_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// The steps live in the coroutine's frame until start-up has finished, after mirlo_app_main
// has returned.
QCoro::Task<> start(MirloEngineRef engine) {
  mirlo::AppStartupSteps steps(engine);
  co_await mirlo::runMain(steps);
}

}  // namespace

extern "C" MIRLO_APP_EXPORT void mirlo_app_register_platform_services(MirloEngineRef engine) {
  // Nothing of an earlier engine in this process may stay installed.
  mirlo::PlatformServices::reset();
  mirlo::installPlatformServices(mirlo::platformServiceInstallers(
      mirlo::findPlugin<mirlo::plugins::UrlLauncher>(engine)));
#if defined(_WIN32)
  MirloPluginRegistrarAddTopLevelWindowProcDelegate(
      MirloEngineGetRegistrarForPlugin(engine, "mirlo_preferred_locales"),
      &mirlo::preferredLocalesWindowMessage, nullptr);
#endif
}

extern "C" MIRLO_APP_EXPORT void mirlo_app_main(MirloEngineRef engine, int, const char* const*) {
  start(engine);
}
