// SPDX-License-Identifier: GPL-3.0-or-later
// The URL launcher plug-in: opens addresses with the system's default handler (the browser for
// web pages, the mail program for mailto:). The host registers it; the application finds it
// through the engine with findPlugin<UrlLauncher>() at start, installs it among its platform
// services and calls it directly: for the screens' links (openhUrl) and as the browser of the
// sign-in flows.
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#if defined(_WIN32) && !defined(MIRLO_PLUGIN_STATIC)
#if defined(MIRLO_URL_LAUNCHER_BUILDING)
#define MIRLO_URL_LAUNCHER_EXPORT __declspec(dllexport)
#else
#define MIRLO_URL_LAUNCHER_EXPORT __declspec(dllimport)
#endif
#else
#define MIRLO_URL_LAUNCHER_EXPORT __attribute__((visibility("default")))
#endif

namespace mirlo::plugins {

inline constexpr char kUrlLauncherPluginName[] = "url_launcher";

class MIRLO_URL_LAUNCHER_EXPORT UrlLauncher : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kPluginName = kUrlLauncherPluginName;

  // Whether launch() would hand the address to a handler.
  virtual bool canLaunch(const QUrl& url) = 0;
  // Hands it over; windowName names the browser window where a platform can target one
  // ("_blank": a new one).
  virtual bool launch(const QUrl& url, const QString& windowName) = 0;

protected:
  using QObject::QObject;
};

}  // namespace mirlo::plugins

extern "C" {
// Publishes the platform's launcher (as a QObject*) through the registrar obtained for
// kUrlLauncherPluginName.
MIRLO_URL_LAUNCHER_EXPORT void UrlLauncherPluginRegister(MirloPluginRegistrarRef registrar);
}
