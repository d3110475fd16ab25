// SPDX-License-Identifier: GPL-3.0-or-later
// Opens addresses with the system's default handler (the browser for web addresses).
#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mirlo::plugins {
class UrlLauncher;
}

namespace mirlo {

class UrlLauncher {
public:
  virtual ~UrlLauncher() = default;
  // Whether some handler on this system can open the address.
  virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
  // Asks the handler to open the address; windowName names the browser window where the
  // handler supports that ("_blank": a new one). False when the request was refused.
  virtual bool launch(const QUrl& url, const QString& windowName) = 0;
};

// The application's side of the "url_launcher" native plug-in that the host registers with the
// engine.
class PluginUrlLauncher final : public UrlLauncher {
public:
  // The launcher over plugin. Throws std::runtime_error when there is no plug-in.
  static std::unique_ptr<PluginUrlLauncher> over(plugins::UrlLauncher* plugin);

  QCoro::Task<bool> canLaunch(QUrl url) override;
  bool launch(const QUrl& url, const QString& windowName) override;

private:
  explicit PluginUrlLauncher(plugins::UrlLauncher* plugin) : plugin_(plugin) {}
  plugins::UrlLauncher* plugin_;
};

}  // namespace mirlo
