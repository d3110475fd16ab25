// SPDX-License-Identifier: GPL-3.0-or-later
// The plain C interface over the engine's classes, and the application side's accessors.
#include <mirlo/app_interface.h>
#include <mirlo/engine.h>

#include "engine.h"
#include "view.h"
#include "engine_view_controller.h"

#include <QtGui/QGuiApplication>
#include <QtGui/private/qfontdatabase_p.h>
#include <QtQuick/QQuickWindow>

using mirlo::engine::Engine;
using mirlo::engine::PluginRegistrar;
using mirlo::engine::View;
using mirlo::engine::EngineViewController;

namespace {

// A handle is the object's own address under an opaque pointer type, so these casts convert
// nothing and check nothing. Each handle must go back to the class it was made from; null stays
// null.
Engine* toEngine(MirloEngineRef engine) { return reinterpret_cast<Engine*>(engine); }
MirloEngineRef toRef(Engine* engine) { return reinterpret_cast<MirloEngineRef>(engine); }
EngineViewController* toController(MirloViewControllerRef controller) {
  return reinterpret_cast<EngineViewController*>(controller);
}
View* toView(MirloViewRef view) { return reinterpret_cast<View*>(view); }
PluginRegistrar* toRegistrar(MirloPluginRegistrarRef registrar) {
  return reinterpret_cast<PluginRegistrar*>(registrar);
}

}  // namespace

extern "C" {

MirloEngineRef MirloEngineCreate(const MirloEngineProject* project) {
  // release() passes ownership to the host, which must either destroy the engine or hand it to a
  // view controller. If create() returns an empty pointer, the host gets NULL.
  return toRef(Engine::create(project).release());
}

// Deleting null does nothing, so the result of a failed MirloEngineCreate may be passed here.
void MirloEngineDestroy(MirloEngineRef engine) { delete toEngine(engine); }

MirloViewControllerRef MirloViewControllerCreate(int width, int height, MirloEngineRef engine) {
  // Ownership is taken before anything can fail, so the engine is freed on the failure path as
  // well. After a NULL return the host's engine handle is dangling and must not go to
  // MirloEngineDestroy.
  std::unique_ptr<Engine> owned(toEngine(engine));
  return reinterpret_cast<MirloViewControllerRef>(
      EngineViewController::create(QSize(width, height), std::move(owned)).release());
}

void MirloViewControllerDestroy(MirloViewControllerRef controller) {
  delete toController(controller);
}

MirloEngineRef MirloViewControllerGetEngine(MirloViewControllerRef controller) {
  return controller ? toRef(toController(controller)->engine()) : nullptr;
}

MirloViewRef MirloViewControllerGetView(MirloViewControllerRef controller) {
  return controller ? reinterpret_cast<MirloViewRef>(toController(controller)->view()) : nullptr;
}

MirloNativeWindow MirloViewGetNativeWindow(MirloViewRef view) {
  return view ? toView(view)->nativeWindow() : MirloNativeWindow{};
}

void MirloViewControllerForceRedraw(MirloViewControllerRef controller) {
  if (controller)
    toController(controller)->view()->forceRedraw();
}

void MirloEngineReloadSystemFonts(MirloEngineRef engine) {
  if (!engine)
    return;
  // Qt has no public way to see fonts installed while it runs: dropping its font database
  // makes the next lookup enumerate the system's fonts again. Only the GUI thread, this one,
  // looks fonts up (the render thread draws with font engines it already holds).
  QFontDatabasePrivate::instance()->invalidate();
  // An engine that has no view yet needs only the invalidation above; there is nothing to redraw.
  if (View* view = toEngine(engine)->view())
    view->forceRedraw();
}

void MirloEngineSetNextFrameCallback(MirloEngineRef engine, MirloFrameCallback callback,
                                     void* user_data) {
  if (engine)
    toEngine(engine)->setNextFrameCallback(callback, user_data);
}

MirloPluginRegistrarRef MirloEngineGetRegistrarForPlugin(MirloEngineRef engine,
                                                         const char* plugin_name) {
  // The NULL returned here may be passed straight on to MirloPluginRegistrarPublish, which ignores
  // it, so a host can chain the two calls.
  if (!engine || !plugin_name)
    return nullptr;
  return reinterpret_cast<MirloPluginRegistrarRef>(
      toEngine(engine)->plugins().registrarFor(plugin_name));
}

void MirloPluginRegistrarPublish(MirloPluginRegistrarRef registrar, void* instance,
                                 MirloPluginDestroyFn destroy) {
  // With a null registrar the instance is neither published nor destroyed: it stays with the
  // caller.
  if (registrar)
    toRegistrar(registrar)->publish(instance, destroy);
}

void* MirloEngineFindPlugin(MirloEngineRef engine, const char* plugin_name) {
  if (!engine || !plugin_name)
    return nullptr;
  return toEngine(engine)->plugins().find(plugin_name);
}

#if defined(_WIN32)
void MirloViewEmbedIn(MirloViewRef view, HWND parent) {
  if (view && parent)
    toView(view)->embedIn(parent);
}

void MirloPluginRegistrarAddTopLevelWindowProcDelegate(MirloPluginRegistrarRef registrar,
                                                       MirloTopLevelWindowProcDelegate delegate,
                                                       void* user_data) {
  // Null delegates are dropped here because the dispatch loop below calls each stored function
  // without checking it.
  if (registrar && delegate)
    toRegistrar(registrar)->addWindowProcDelegate({delegate, user_data});
}

// Offers the message to the delegates, registrar by registrar, until one returns nonzero; later
// ones never see it. With three delegates of which the second returns 1, the third is not called
// and *result gets the second's value.
int MirloViewControllerHandleTopLevelWindowProc(MirloViewControllerRef controller, HWND hwnd,
                                                UINT message, WPARAM wparam, LPARAM lparam,
                                                LRESULT* result) {
  if (!controller)
    return 0;
  for (const auto& registrar : toController(controller)->engine()->plugins().registrars()) {
    for (const auto& delegate : registrar->windowProcDelegates()) {
      // Fresh for each delegate, so a value written by one that then returns 0 never reaches the
      // host's *result.
      LRESULT handled = 0;
      if (delegate.function(hwnd, message, wparam, lparam, delegate.userData, &handled)) {
        if (result)
          *result = handled;
        return 1;
      }
    }
  }
  // Nobody handled the message: *result is left as the host set it.
  return 0;
}
#else
void MirloViewSetTitle(MirloViewRef view, const char* title_utf8) {
  if (view)
    toView(view)->window()->setTitle(QString::fromUtf8(title_utf8 ? title_utf8 : ""));
}

void MirloViewShow(MirloViewRef view) {
  if (view)
    toView(view)->window()->show();
}

int MirloEngineRunLoop(MirloEngineRef engine) {
  // Without a view no close could end the loop, so this returns 1 at once instead of starting it.
  View* view = engine ? toEngine(engine)->view() : nullptr;
  if (!view)
    return 1;
  // Closing the view ends the loop even while something in the application still holds the
  // event loop (which would keep Qt from quitting on its own).
  const QMetaObject::Connection quitOnClose =
      QObject::connect(view, &View::closed, qApp, [] { QCoreApplication::exit(0); });
  // Closing the view makes this 0; a code passed to exit() elsewhere in the application comes
  // through unchanged.
  const int exitCode = QGuiApplication::exec();
  // The connection is bound to qApp, not to this call, so it would otherwise outlast it, and
  // running the loop again would add a second one.
  QObject::disconnect(quitOnClose);
  return exitCode;
}
#endif

}  // extern "C"

namespace mirlo::engine {

// Unlike the C functions above, the accessors from here on do not test engine for null: the
// application must pass the handle it was given.
QQmlEngine* qmlEngine(MirloEngineRef engine) { return toEngine(engine)->qmlEngine(); }

QQuickWindow* window(MirloEngineRef engine) {
  View* view = toEngine(engine)->view();
  return view ? view->window() : nullptr;
}

QString assetsPath(MirloEngineRef engine) { return toEngine(engine)->project().assetsPath; }

void prepareRoot(MirloEngineRef engine, const QUrl& url) {
  // Without a view the request is silently dropped; mountRoot() is the call that reports this
  // case, by returning false.
  if (View* view = toEngine(engine)->view())
    view->prepareRoot(url);
}

bool mountRoot(MirloEngineRef engine, const QUrl& url) {
  View* view = toEngine(engine)->view();
  return view && view->mountRoot(url);
}

}  // namespace mirlo::engine
