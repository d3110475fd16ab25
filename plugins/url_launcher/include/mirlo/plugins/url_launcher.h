// The URL launcher plug-in: opens addresses with the system's default handler (the browser for
// web pages, the mail program for mailto:). The host registers it; the application finds it
// through the engine with findUrlLauncher().
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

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

class UrlLauncher {
public:
  virtual ~UrlLauncher() = default;

  // Whether launch() would hand url to a handler. Asynchronous, as the answer may come from
  // the system.
  virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;

  // Hands url to the system's default handler. windowName names the browser window where a
  // platform can target one ("_blank" for a new one); desktop handlers ignore it. Returns
  // whether the address was handed over.
  virtual bool launch(const QUrl& url, const QString& windowName) = 0;
};

// The launcher the host registered with the engine, or null.
inline UrlLauncher* findUrlLauncher(MirloEngineRef engine) {
  return static_cast<UrlLauncher*>(MirloEngineFindPlugin(engine, kUrlLauncherPluginName));
}

}  // namespace mirlo::plugins

extern "C" {
// Publishes the platform's launcher through registrar (obtained for kUrlLauncherPluginName).
MIRLO_URL_LAUNCHER_EXPORT void UrlLauncherPluginRegister(MirloPluginRegistrarRef registrar);
}
