// The meeting point of the engine and the application library it loads. Both sides are built
// with the same toolkit, so Qt types may cross here (never through the host's C interface).
//
// The application library exports two C functions, looked up by name after loading:
//   void mirlo_app_register_platform_services(MirloEngineRef engine);
//       called first, before the entry; installs the application's platform services.
//   void mirlo_app_main(MirloEngineRef engine, int argc, const char* const* argv);
//       the default entry. It may return before start-up has finished (start-up is
//       asynchronous); it mounts the root through mountRoot() when ready.
// The engine calls both from its event loop once the view controller exists, so the entry
// can rely on QGuiApplication, the QML engine and the view being there.
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QUrl>

class QQmlEngine;
class QQuickWindow;

extern "C" {
typedef void (*MirloAppRegisterPlatformServicesFn)(MirloEngineRef engine);
typedef void (*MirloAppMainFn)(MirloEngineRef engine, int argc, const char* const* argv);
}

namespace mirlo::engine {

inline constexpr char kRegisterPlatformServicesSymbol[] = "mirlo_app_register_platform_services";
inline constexpr char kDefaultEntrySymbol[] = "mirlo_app_main";

// The QML engine that renders the view.
MIRLO_ENGINE_EXPORT QQmlEngine* qmlEngine(MirloEngineRef engine);

// The window the view draws into.
MIRLO_ENGINE_EXPORT QQuickWindow* window(MirloEngineRef engine);

// Loads the QML component at url and makes it the view's only content, sized to the view.
// Returns false (with the QML errors on standard error) when it cannot be created.
MIRLO_ENGINE_EXPORT bool mountRoot(MirloEngineRef engine, const QUrl& url);

}  // namespace mirlo::engine
