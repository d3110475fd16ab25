// The application's side of the URL launcher: the "url_launcher" native plug-in that the host
// registered with the engine, looked up by name.
#pragma once

#include <mirlo/plugins/url_launcher.h>

#include <functional>

namespace mirlo {

// findPlugin looks a published plug-in up by name (the engine's registry). Throws
// std::runtime_error when the host registered no URL launcher.
plugins::UrlLauncher& findUrlLauncherPlugin(const std::function<void*(const char*)>& findPlugin);

}  // namespace mirlo
