// The two C functions the engine looks up in the application library.
#include "app_startup_steps.h"
#include "src/platform_registration.h"

#include <mirlo/app_interface.h>

#if defined(_WIN32)
#define MIRLO_APP_EXPORT __declspec(dllexport)
#else
#define MIRLO_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" MIRLO_APP_EXPORT void mirlo_app_register_platform_services(MirloEngineRef engine) {
  mirlo::installPlatformServices(mirlo::platformServiceInstallers(
      [engine](const char* name) { return MirloEngineFindPlugin(engine, name); }));
}

extern "C" MIRLO_APP_EXPORT void mirlo_app_main(MirloEngineRef engine, int, const char* const*) {
  // The steps live as long as the process: start-up finishes after this function has returned.
  static auto* steps = new mirlo::AppStartupSteps(engine);
  mirlo::runMain(*steps);
}
