#include "url_launcher.h"

#include <stdexcept>

namespace mirlo {

plugins::UrlLauncher& findUrlLauncherPlugin(const std::function<void*(const char*)>& findPlugin) {
  auto* launcher = static_cast<plugins::UrlLauncher*>(findPlugin(plugins::kUrlLauncherPluginName));
  if (!launcher) throw std::runtime_error("the \"url_launcher\" plug-in is not registered");
  return *launcher;
}

}  // namespace mirlo
