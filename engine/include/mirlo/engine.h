// SPDX-License-Identifier: GPL-3.0-or-later
// MIRLO UI engine: the plain C interface through which a host runs the application.
//
// A host describes the application (assets, ICU data and application library, entry
// arguments), creates a view controller of the size it wants, embeds or shows the view's native
// window, registers the native plug-ins by name and, on Windows, lets the engine see every
// top-level window message first. The engine owns the toolkit, loads the application library
// from the paths given (relative paths are resolved against the folder of the executable) and
// runs its entry.
#ifndef MIRLO_ENGINE_H_
#define MIRLO_ENGINE_H_

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(MIRLO_ENGINE_STATIC)
#define MIRLO_ENGINE_EXPORT
#elif defined(_WIN32)
#if defined(MIRLO_ENGINE_BUILDING)
#define MIRLO_ENGINE_EXPORT __declspec(dllexport)
#else
#define MIRLO_ENGINE_EXPORT __declspec(dllimport)
#endif
#else
#define MIRLO_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MirloEngine_* MirloEngineRef;
typedef struct MirloViewController_* MirloViewControllerRef;
typedef struct MirloView_* MirloViewRef;
typedef struct MirloPluginRegistrar_* MirloPluginRegistrarRef;

#if defined(_WIN32)
typedef HWND MirloNativeWindow;
typedef HMONITOR MirloMonitor;
#else
typedef uintptr_t MirloNativeWindow;  // the window system's id of the view (X11 window id)
typedef void* MirloMonitor;           // the toolkit's screen; NULL is the primary screen
#endif

// What the host tells the engine about the application.
typedef struct {
  size_t struct_size;  // sizeof(MirloEngineProject)
  const char* assets_path;
  const char* icu_data_path;  // not read: Qt brings its own ICU
  const char* app_library_path;
  // Name of the application library's entry; NULL or empty runs its default entry.
  const char* entry_point;
  int entry_argument_count;
  // UTF-8 arguments handed to the entry; NULL when there are none.
  const char** entry_arguments;
} MirloEngineProject;

// Makes an engine for the project. Returns NULL when the project is unusable (for example the
// application library cannot be found); the reason goes to standard error.
MIRLO_ENGINE_EXPORT MirloEngineRef MirloEngineCreate(const MirloEngineProject* project);

// Destroys an engine that was never handed to a view controller.
MIRLO_ENGINE_EXPORT void MirloEngineDestroy(MirloEngineRef engine);

// Makes a view controller of the given size in physical pixels that runs the engine and owns it
// from then on. Returns NULL on failure (the engine is destroyed then).
MIRLO_ENGINE_EXPORT MirloViewControllerRef MirloViewControllerCreate(int width, int height,
                                                                     MirloEngineRef engine);

// Destroys the view controller, and with it the view and the engine.
MIRLO_ENGINE_EXPORT void MirloViewControllerDestroy(MirloViewControllerRef controller);

MIRLO_ENGINE_EXPORT MirloEngineRef MirloViewControllerGetEngine(MirloViewControllerRef controller);
MIRLO_ENGINE_EXPORT MirloViewRef MirloViewControllerGetView(MirloViewControllerRef controller);
MIRLO_ENGINE_EXPORT MirloNativeWindow MirloViewGetNativeWindow(MirloViewRef view);

#if defined(_WIN32)
// Makes the view a child of the host's window on the toolkit's side as well (a foreign parent
// window), so that the toolkit knows where the view is and on which monitor, and sizes it to
// the parent's client area at the DPI of the monitor the parent is on. The host calls it before
// it embeds the native window of the view.
MIRLO_ENGINE_EXPORT void MirloViewEmbedIn(MirloViewRef view, HWND parent);
#endif

// Asks for a frame to be drawn even if nothing changed.
MIRLO_ENGINE_EXPORT void MirloViewControllerForceRedraw(MirloViewControllerRef controller);

#if defined(_WIN32)
// Lets the engine see a top-level window message first. Returns nonzero when the engine handled
// it; its result is then stored in *result.
MIRLO_ENGINE_EXPORT int MirloViewControllerHandleTopLevelWindowProc(
    MirloViewControllerRef controller, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
    LRESULT* result);
#endif

// Reloads the system fonts (a font was installed or removed).
MIRLO_ENGINE_EXPORT void MirloEngineReloadSystemFonts(MirloEngineRef engine);

// Calls callback(user_data) once, after the next frame has been drawn.
typedef void (*MirloFrameCallback)(void* user_data);
MIRLO_ENGINE_EXPORT void MirloEngineSetNextFrameCallback(MirloEngineRef engine,
                                                         MirloFrameCallback callback,
                                                         void* user_data);

// The DPI of a monitor, 96 at 100 %.
MIRLO_ENGINE_EXPORT unsigned int MirloGetDpiForMonitor(MirloMonitor monitor);

// Makes the engine's output streams write to the process's current standard output and error
// (after the host attached a new console).
MIRLO_ENGINE_EXPORT void MirloEngineResyncOutputStreams(void);

// Plug-ins. A host asks for a registrar by plug-in name and hands it to the plug-in's
// registration function; the plug-in publishes its instance (a QObject*) through the registrar,
// and the application finds it by the same name (C++: mirlo/find_plugin.h). The engine destroys
// published instances with the given function when it is destroyed.
typedef void (*MirloPluginDestroyFn)(void* instance);
MIRLO_ENGINE_EXPORT MirloPluginRegistrarRef MirloEngineGetRegistrarForPlugin(MirloEngineRef engine,
                                                                            const char* plugin_name);
MIRLO_ENGINE_EXPORT void MirloPluginRegistrarPublish(MirloPluginRegistrarRef registrar,
                                                     void* instance, MirloPluginDestroyFn destroy);
MIRLO_ENGINE_EXPORT void* MirloEngineFindPlugin(MirloEngineRef engine, const char* plugin_name);

#if defined(_WIN32)
// Lets a plug-in see the top-level window messages handed to
// MirloViewControllerHandleTopLevelWindowProc (broadcasts such as WM_SETTINGCHANGE reach only
// top-level windows, never the engine's child view). Returns nonzero when it handled the
// message; its result is then stored in *result. Delegates live as long as the engine.
typedef int (*MirloTopLevelWindowProcDelegate)(HWND hwnd, UINT message, WPARAM wparam,
                                               LPARAM lparam, void* user_data, LRESULT* result);
MIRLO_ENGINE_EXPORT void MirloPluginRegistrarAddTopLevelWindowProcDelegate(
    MirloPluginRegistrarRef registrar, MirloTopLevelWindowProcDelegate delegate, void* user_data);
#endif

#if !defined(_WIN32)
// Hosts without a message loop of their own (Linux): titles and shows the top-level view, and
// runs the engine's event loop until the view is closed. Returns the exit code.
MIRLO_ENGINE_EXPORT void MirloViewSetTitle(MirloViewRef view, const char* title_utf8);
MIRLO_ENGINE_EXPORT void MirloViewShow(MirloViewRef view);
MIRLO_ENGINE_EXPORT int MirloEngineRunLoop(MirloEngineRef engine);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // MIRLO_ENGINE_H_
