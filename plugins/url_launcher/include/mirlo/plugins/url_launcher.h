// SPDX-License-Identifier: GPL-3.0-or-later
// The URL launcher plug-in: opens addresses with the system's default handler (the browser for
// web pages, the mail program for mailto:). The host registers it; the application finds it by
// name through the engine. The published instance is a QObject with the invokable methods
//   bool canLaunch(QUrl)               whether launch() would hand the address to a handler
//   bool launch(QUrl, QString window)  hands it over; window names the browser window where a
//                                      platform can target one ("_blank": a new one)
// so the application can call it through the meta-object alone, without linking this library,
// and wrap the answers in its own asynchronous launcher.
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
  Q_INVOKABLE virtual bool canLaunch(const QUrl& url) = 0;
  Q_INVOKABLE virtual bool launch(const QUrl& url, const QString& windowName) = 0;

protected:
  using QObject::QObject;
};

// The launcher the host registered with the engine, or null.
inline UrlLauncher* findUrlLauncher(MirloEngineRef engine) {
  return qobject_cast<UrlLauncher*>(
      static_cast<QObject*>(MirloEngineFindPlugin(engine, kUrlLauncherPluginName)));
}

}  // namespace mirlo::plugins

extern "C" {
// Publishes the platform's launcher (as a QObject*) through the registrar obtained for
// kUrlLauncherPluginName.
MIRLO_URL_LAUNCHER_EXPORT void UrlLauncherPluginRegister(MirloPluginRegistrarRef registrar);
}
