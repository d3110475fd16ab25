#include <mirlo/plugins/desktop_url_launcher.h>

extern "C" void UrlLauncherPluginRegister(MirloPluginRegistrarRef registrar) {
  mirlo::plugins::UrlLauncher* launcher = new mirlo::plugins::DesktopUrlLauncher;
  MirloPluginRegistrarPublish(registrar, launcher,
                              [](void* instance) { delete static_cast<mirlo::plugins::UrlLauncher*>(instance); });
}
