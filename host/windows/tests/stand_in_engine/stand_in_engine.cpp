// SPDX-License-Identifier: GPL-3.0-or-later
// TEST DOUBLE of the UI engine: implements the engine's C interface with one plain child window,
// so that the Windows host can be run and inspected without Qt. What it does matters only to the
// host: a view of the requested size, frames drawn without waiting for WM_PAINT (a hidden
// window's child never gets one under Wine), a next-frame callback, the monitor's DPI, and a log
// of every call and every top-level message it was shown.
#include <shellscalingapi.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "stand_in_engine_control.h"

struct MirloView_ {
  HWND window = nullptr;
};

// Lives inside its engine's map and points back to that engine, so publishing needs only the
// registrar. Map nodes do not move, so a pointer handed out stays good until the engine is
// destroyed.
struct MirloPluginRegistrar_ {
  MirloEngine_* engine;
  std::string name;
};

struct MirloEngine_ {
  std::map<std::string, MirloPluginRegistrar_> registrars;
  std::map<std::string, std::pair<void*, MirloPluginDestroyFn>> plugins;
  MirloFrameCallback next_frame_callback = nullptr;
  void* next_frame_user_data = nullptr;
};

// Owns its engine, which is destroyed with it. The view is a plain member, so a view pointer
// handed out dies with the controller.
struct MirloViewController_ {
  MirloEngine_* engine = nullptr;
  MirloView_ view;
  // Set by RequestFrame and cleared by DrawFrame, so several requests made before a draw lead to
  // one frame.
  bool frame_pending = false;
  bool destroyed = false;  // set as its destruction begins; read by every message it is shown
};

namespace {

constexpr wchar_t kViewClassName[] = L"MIRLO_STAND_IN_ENGINE_VIEW";
constexpr UINT kDrawFrameMessage = WM_APP + 1;
constexpr UINT_PTR kFirstFrameTimer = 1;

// One instance serves the whole module, shared by the engine functions that write to it and the
// StandIn functions that inspect or steer them.
struct State {
  std::vector<std::string> events;
  std::string fault;
  std::string first_frame_event;
  bool manual_frames = false;
  std::map<UINT, LRESULT> claimed_messages;
  int live_view_controllers = 0;
  // The controller created last, or null once that one is destroyed.
  MirloViewController_* current = nullptr;
  // Deep copy of the last project.
  bool has_project = false;
  // Its string pointers lead into the two vectors below, so all three have to be replaced
  // together.
  MirloEngineProject project = {};
  std::vector<std::string> project_strings;
  std::vector<const char*> project_arguments;
};

State& GetState() {
  static State state;
  return state;
}

void Log(const std::string& event) { GetState().events.push_back(event); }

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool FaultIs(const char* fault) { return GetState().fault == fault; }

// Called for each frame drawn from a message, not just the first. The zero timeout only polls the
// event, so the thread that owns the window is never blocked here.
bool MayDrawFirstFrame() {
  const std::string& name = GetState().first_frame_event;
  if (name.empty()) return true;
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
  if (!event) return true;  // nobody holds the frame back
  const bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
  CloseHandle(event);
  return set;
}

void DrawFrame(MirloViewController_* controller) {
  // Cleared before the callback runs, so a redraw requested from inside the callback stays pending
  // and is not lost.
  controller->frame_pending = false;
  // Rendered straight into the window, as a GPU swap chain would, not in answer to WM_PAINT.
  HDC dc = GetDC(controller->view.window);
  RECT area;
  GetClientRect(controller->view.window, &area);
  HBRUSH brush = CreateSolidBrush(RGB(0x01, 0x57, 0x9B));
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  ReleaseDC(controller->view.window, dc);
  Log("frame");

  MirloEngine_* engine = controller->engine;
  if (MirloFrameCallback callback = engine->next_frame_callback) {
    // The slot is emptied before the call, so a callback runs once and may install its successor.
    engine->next_frame_callback = nullptr;
    Log("next_frame_callback");
    callback(engine->next_frame_user_data);
  }
}

// Posts instead of drawing, so the caller returns first and the frame comes when the thread next
// handles its messages.
void RequestFrame(MirloViewController_* controller) {
  controller->frame_pending = true;
  PostMessageW(controller->view.window, kDrawFrameMessage, 0, 0);
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null for the messages that arrive while CreateWindowExW is still running, because the pointer
  // is stored only afterwards.
  auto* controller =
      reinterpret_cast<MirloViewController_*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case kDrawFrameMessage:
    case WM_TIMER:
      // Drops messages left over after their frame was drawn. In manual mode the frame stays
      // pending for StandInDrawFrame.
      if (!controller || !controller->frame_pending || GetState().manual_frames) return 0;
      if (!MayDrawFirstFrame()) {
        // The event is still unset, so look again in 20 ms; reusing the timer's id replaces the
        // running timer and does not add another.
        SetTimer(window, kFirstFrameTimer, 20, nullptr);
        return 0;
      }
      // Window timers repeat until killed, so the retry ends here.
      KillTimer(window, kFirstFrameTimer);
      DrawFrame(controller);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint marks the area as painted; without it Windows would keep sending WM_PAINT.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void RegisterViewClass() {
  // A class name can be registered only once per module, while view controllers may be created
  // repeatedly.
  static bool registered = false;
  if (registered) return;
  WNDCLASSW view_class = {};
  view_class.lpfnWndProc = ViewProcedure;
  view_class.hInstance = GetModuleHandleW(nullptr);
  view_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  view_class.lpszClassName = kViewClassName;
  RegisterClassW(&view_class);
  registered = true;
}

// Plugins go first, so their destroy functions run while the engine is still allocated. A plugin
// published without such a function is just dropped.
void DestroyEngine(MirloEngine_* engine) {
  for (auto& [name, plugin] : engine->plugins) {
    if (plugin.second) plugin.second(plugin.first);
  }
  delete engine;
}

}  // namespace

extern "C" {

// Records a deep copy of the project, because the caller's strings may be gone when a test looks
// at it through StandInLastProject.
MirloEngineRef MirloEngineCreate(const MirloEngineProject* project) {
  State& state = GetState();
  Log("engine_create");
  // Slots 0 to 3 are fixed and hold "" for null, so the entry arguments begin at index 4: two
  // arguments take slots 4 and 5.
  state.project_strings = {project->assets_path ? project->assets_path : "",
                           project->icu_data_path ? project->icu_data_path : "",
                           project->app_library_path ? project->app_library_path : "",
                           project->entry_point ? project->entry_point : ""};
  for (int i = 0; i < project->entry_argument_count; ++i) {
    state.project_strings.push_back(project->entry_arguments[i]);
  }
  // Pointers are collected only after the last push_back, since a growing vector moves its strings
  // and would leave earlier pointers dangling.
  state.project_arguments.clear();
  for (size_t i = 4; i < state.project_strings.size(); ++i) {
    state.project_arguments.push_back(state.project_strings[i].c_str());
  }
  // Copies the plain fields; the pointers that came along are the caller's and are replaced one by
  // one below.
  state.project = *project;
  state.project.assets_path = state.project_strings[0].c_str();
  state.project.icu_data_path = state.project_strings[1].c_str();
  state.project.app_library_path = state.project_strings[2].c_str();
  // A null entry point or argument list stays null here, so a test can tell it from an empty one;
  // a null path above turns into "".
  state.project.entry_point = project->entry_point ? state.project_strings[3].c_str() : nullptr;
  state.project.entry_arguments =
      project->entry_arguments ? state.project_arguments.data() : nullptr;
  state.has_project = true;

  // Checked after the copy, so the project can be inspected even when creation is made to fail.
  if (FaultIs("engine_create")) return nullptr;
  return new MirloEngine_;
}

void MirloEngineDestroy(MirloEngineRef engine) { DestroyEngine(engine); }

// Takes over the engine whatever the outcome: on failure it is destroyed here, so the caller must
// not destroy it again.
MirloViewControllerRef MirloViewControllerCreate(int width, int height, MirloEngineRef engine) {
  Log("view_controller_create " + std::to_string(width) + "x" + std::to_string(height));
  if (!engine || FaultIs("view_controller")) {
    if (engine) DestroyEngine(engine);
    return nullptr;
  }
  RegisterViewClass();
  auto* controller = new MirloViewController_;
  controller->engine = engine;
  // A child of the message-only parent until the host embeds it.
  controller->view.window =
      CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width,
                      height, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  // From here on ViewProcedure can find the controller, which has to be in place before the frame
  // requested below is handled.
  SetWindowLongPtrW(controller->view.window, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(controller));
  ++GetState().live_view_controllers;
  GetState().current = controller;
  RequestFrame(controller);  // the engine starts drawing at once
  return controller;
}

void MirloViewControllerDestroy(MirloViewControllerRef controller) {
  Log("view_controller_destroy");
  // Set before anything is torn down, so that a message forwarded during the steps below is
  // recognised. The object itself is freed last and can still be read until then.
  controller->destroyed = true;
  DestroyEngine(controller->engine);
  // Last, as a real engine's view may go after the engine: the host's window hears of it
  // (WM_PARENTNOTIFY) and must no longer hand its messages to this controller.
  DestroyWindow(controller->view.window);
  if (GetState().current == controller) GetState().current = nullptr;
  --GetState().live_view_controllers;
  delete controller;
}

MirloEngineRef MirloViewControllerGetEngine(MirloViewControllerRef controller) {
  return FaultIs("engine") ? nullptr : controller->engine;
}

MirloViewRef MirloViewControllerGetView(MirloViewControllerRef controller) {
  return FaultIs("view") ? nullptr : &controller->view;
}

MirloNativeWindow MirloViewGetNativeWindow(MirloViewRef view) { return view->window; }

void MirloViewEmbedIn(MirloViewRef view, HWND parent) {
  Log("view_embed_in");
  // Moves the view out from under the message-only parent, where it could not be seen.
  SetParent(view->window, parent);
}

void MirloViewControllerForceRedraw(MirloViewControllerRef controller) {
  Log("force_redraw");
  RequestFrame(controller);
}

// Logs each message it is shown, but returns 1 and fills `result` only for one registered with
// StandInClaimMessage. Otherwise it returns 0 and leaves `result` untouched.
int MirloViewControllerHandleTopLevelWindowProc(MirloViewControllerRef controller, HWND,
                                                UINT message, WPARAM, LPARAM, LRESULT* result) {
  // Logged as an event of its own, so a test can search for it; such a message is never claimed.
  if (controller->destroyed) {
    Log("message to a destroyed view controller");
    return 0;
  }
  char event[32];
  // WM_SIZE, which is 5, is logged as "message 0x0005"; even eight digits fit the buffer.
  std::snprintf(event, sizeof(event), "message 0x%04X", message);
  Log(event);
  const auto claimed = GetState().claimed_messages.find(message);
  if (claimed == GetState().claimed_messages.end()) return 0;
  *result = claimed->second;
  return 1;
}

void MirloEngineReloadSystemFonts(MirloEngineRef) { Log("reload_fonts"); }

void MirloEngineSetNextFrameCallback(MirloEngineRef engine, MirloFrameCallback callback,
                                     void* user_data) {
  // There is one slot, so a second callback set before the next frame replaces the first.
  engine->next_frame_callback = callback;
  engine->next_frame_user_data = user_data;
}

unsigned int MirloGetDpiForMonitor(MirloMonitor monitor) {
  // Wine answers with the LogPixels value of "HKCU\Control Panel\Desktop".
  UINT dpi_x = 96;
  UINT dpi_y = 96;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y))) return 96;
  return dpi_x;
}

void MirloEngineResyncOutputStreams(void) { Log("resync_output_streams"); }

MirloPluginRegistrarRef MirloEngineGetRegistrarForPlugin(MirloEngineRef engine,
                                                         const char* plugin_name) {
  Log(std::string("registrar ") + plugin_name);
  // try_emplace keeps an existing entry, so asking again for the same name returns the same
  // registrar.
  auto [entry, inserted] =
      engine->registrars.try_emplace(plugin_name, MirloPluginRegistrar_{engine, plugin_name});
  return &entry->second;
}

void MirloPluginRegistrarPublish(MirloPluginRegistrarRef registrar, void* instance,
                                 MirloPluginDestroyFn destroy) {
  // Filed under the registrar's name, where MirloEngineFindPlugin looks it up and DestroyEngine
  // later releases it.
  registrar->engine->plugins[registrar->name] = {instance, destroy};
}

void* MirloEngineFindPlugin(MirloEngineRef engine, const char* plugin_name) {
  const auto plugin = engine->plugins.find(plugin_name);
  return plugin == engine->plugins.end() ? nullptr : plugin->second.first;
}

// Control and inspection.

void StandInReset(void) {
  // Reads the fault and the event name from the environment again, which undoes StandInSetFault.
  // The current controller and the live count are left alone, as they describe objects that
  // outlast a reset.
  State& state = GetState();
  state.events.clear();
  state.fault = EnvironmentValue("MIRLO_STAND_IN_FAULT");
  state.first_frame_event = EnvironmentValue("MIRLO_STAND_IN_FIRST_FRAME_EVENT");
  state.manual_frames = false;
  state.claimed_messages.clear();
  state.has_project = false;
}

void StandInSetFault(const char* fault) { GetState().fault = fault ? fault : ""; }

void StandInSetManualFrames(int manual) { GetState().manual_frames = manual != 0; }

// Draws at once on the caller's thread, past both manual mode and the first-frame event. Returns 0
// if there is no controller or no frame was requested.
int StandInDrawFrame(void) {
  MirloViewController_* controller = GetState().current;
  if (!controller || !controller->frame_pending) return 0;
  DrawFrame(controller);
  return 1;
}

void StandInClaimMessage(UINT message, LRESULT result) {
  GetState().claimed_messages[message] = result;
}

int StandInEventCount(void) { return static_cast<int>(GetState().events.size()); }

// The text belongs to the log, so copy it before anything else is logged or reset. An index out of
// range gives null.
const char* StandInEvent(int index) {
  const auto& events = GetState().events;
  return index >= 0 && index < static_cast<int>(events.size()) ? events[index].c_str() : nullptr;
}

// Matches the whole text and returns its index, or -1. To find the next occurrence, pass the last
// index plus 1; a negative start counts as 0.
int StandInFindEvent(const char* event, int from) {
  const auto& events = GetState().events;
  for (int i = from < 0 ? 0 : from; i < static_cast<int>(events.size()); ++i) {
    if (events[i] == event) return i;
  }
  return -1;
}

// Back at 0 once each controller created has been destroyed, which lets a test spot a leaked one.
int StandInLiveViewControllers(void) { return GetState().live_view_controllers; }

void* StandInPublishedPlugin(const char* plugin_name) {
  MirloViewController_* controller = GetState().current;
  return controller ? MirloEngineFindPlugin(controller->engine, plugin_name) : nullptr;
}

// Points at the single stored copy, which the next MirloEngineCreate overwrites; null if none was
// created since the last reset.
const MirloEngineProject* StandInLastProject(void) {
  return GetState().has_project ? &GetState().project : nullptr;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  // Resetting on load lets a parent process choose the fault or hold back frames in a child
  // through environment variables alone.
  if (reason == DLL_PROCESS_ATTACH) StandInReset();
  return TRUE;
}

}  // extern "C"
