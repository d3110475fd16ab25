// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/url_launcher.h"

#include <mirlo/plugins/url_launcher.h>

#include <stdexcept>

namespace mirlo {

// Forwards both launcher calls to the native plug-in, whose pointer is borrowed and must outlive
// the launcher. The null check here, with the constructor private, lets both calls dereference it
// unchecked.
std::unique_ptr<PluginUrlLauncher> PluginUrlLauncher::over(plugins::UrlLauncher* plugin) {
  if (!plugin) throw std::runtime_error("the \"url_launcher\" plug-in is not registered");
  return std::unique_ptr<PluginUrlLauncher>(new PluginUrlLauncher(plugin));
}

QCoro::Task<bool> PluginUrlLauncher::canLaunch(QUrl url) { co_return plugin_->canLaunch(url); }

bool PluginUrlLauncher::launch(const QUrl& url, const QString& windowName) {
  return plugin_->launch(url, windowName);
}

}  // namespace mirlo
