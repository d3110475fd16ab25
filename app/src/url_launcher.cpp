// SPDX-License-Identifier: GPL-3.0-or-later
#include "url_launcher.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <stdexcept>

namespace mirlo {

std::unique_ptr<PluginUrlLauncher> PluginUrlLauncher::find(
    const std::function<void*(const char*)>& findPlugin) {
  // A cast from void* adjusts nothing, so findPlugin must return the address of the QObject
  // itself.
  auto* plugin = static_cast<QObject*>(findPlugin(kPluginName));
  if (!plugin) throw std::runtime_error("the \"url_launcher\" plug-in is not registered");
  return over(plugin);
}

// The launcher borrows plugin without owning it: plugin must not be null and must outlive the
// launcher.
std::unique_ptr<PluginUrlLauncher> PluginUrlLauncher::over(QObject* plugin) {
  const QMetaObject* meta = plugin->metaObject();
  // indexOfMethod() compares normalised signatures, so a method taking const QUrl& also matches
  // "QUrl"; a missing one gives -1.
  if (meta->indexOfMethod("canLaunch(QUrl)") < 0 ||
      meta->indexOfMethod("launch(QUrl,QString)") < 0)
    throw std::runtime_error("the \"url_launcher\" plug-in offers no canLaunch/launch");
  return std::unique_ptr<PluginUrlLauncher>(new PluginUrlLauncher(plugin));
}

QCoro::Task<bool> PluginUrlLauncher::canLaunch(QUrl url) {
  // Stays false when the call cannot be made, so a failed invocation reads as "cannot open".
  bool can = false;
  QMetaObject::invokeMethod(plugin_, "canLaunch", Q_RETURN_ARG(bool, can), Q_ARG(QUrl, url));
  co_return can;
}

bool PluginUrlLauncher::launch(const QUrl& url, const QString& windowName) {
  bool launched = false;
  QMetaObject::invokeMethod(plugin_, "launch", Q_RETURN_ARG(bool, launched), Q_ARG(QUrl, url),
                            Q_ARG(QString, windowName));
  return launched;
}

}  // namespace mirlo
