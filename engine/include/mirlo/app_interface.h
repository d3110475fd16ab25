// SPDX-License-Identifier: GPL-3.0-or-later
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
//
// Installed layout ("data" beside the executable):
//   data/app.so     the application library (CMake: mirlo_stage_application_library(<target>))
//   data/assets/    the assets folder. The application compiles its own images into its QML
//                   module's resources, so a screen names them relative to its own file
//                   ("static/img/logo_black.png") and the folder may stay empty; anything the
//                   application ships as a loose file goes here and is found through
//                   assetsPath().
// The root component handed to mountRoot() is an Item (the view is the window): a Page,
// a Control or an Item, never a Window or ApplicationWindow.
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QString>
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

// The absolute path of the project's assets folder.
MIRLO_ENGINE_EXPORT QString assetsPath(MirloEngineRef engine);

// Starts reading the QML component at url in the background (its file, imports and types) and
// creates nothing: start-up can go on with its other steps meanwhile, and mountRoot(url) then
// has only to wait for what is left and create the root. Call it once the application's QML
// types and style are in place. The reading moves on while the GUI thread runs its event loop
// (awaiting something, say): each QML plug-in it imports is initialised on the GUI thread.
MIRLO_ENGINE_EXPORT void prepareRoot(MirloEngineRef engine, const QUrl& url);

// Loads the QML component at url and makes it the view's only content, sized to the view.
// Returns false (with the QML errors on standard error) when it cannot be created.
MIRLO_ENGINE_EXPORT bool mountRoot(MirloEngineRef engine, const QUrl& url);

}  // namespace mirlo::engine
