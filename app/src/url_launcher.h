// SPDX-License-Identifier: GPL-3.0-or-later
// Opens addresses with the system's default handler (the browser for web addresses).
#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QObject;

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
// engine: a QObject with the invokable methods bool canLaunch(QUrl) and
// bool launch(QUrl, QString), used through its meta-object so that the application does not
// link the plug-in.
class PluginUrlLauncher final : public UrlLauncher {
public:
  static constexpr char kPluginName[] = "url_launcher";

  // findPlugin looks a published plug-in up by name (the engine's registry). Throws
  // std::runtime_error when the plug-in is missing or does not offer the two methods.
  static std::unique_ptr<PluginUrlLauncher> find(const std::function<void*(const char*)>& findPlugin);
  // The launcher over plugin; throws as find() does.
  static std::unique_ptr<PluginUrlLauncher> over(QObject* plugin);

  QCoro::Task<bool> canLaunch(QUrl url) override;
  bool launch(const QUrl& url, const QString& windowName) override;

private:
  explicit PluginUrlLauncher(QObject* plugin) : plugin_(plugin) {}
  QObject* plugin_;
};

}  // namespace mirlo
