// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/plugins/fake_url_launcher.h>

namespace mirlo::plugins {

// Publishes the test's own launcher with no deleter, and logs each query and launch before the
// test's rule decides the result.
void FakeUrlLauncher::publish(MirloEngineRef engine) {
  MirloPluginRegistrarPublish(MirloEngineGetRegistrarForPlugin(engine, kUrlLauncherPluginName),
                              static_cast<QObject*>(this), nullptr);
}

bool FakeUrlLauncher::canLaunch(const QUrl& url) {
  queries_.append(url);
  return rule_(url);
}

bool FakeUrlLauncher::launch(const QUrl& url, const QString& windowName) {
  // Refused launches are recorded too, so launches() lists attempts, not successes.
  launches_.append({url, windowName});
  return rule_(url);
}

}  // namespace mirlo::plugins
