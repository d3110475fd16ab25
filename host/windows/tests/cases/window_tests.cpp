// SPDX-License-Identifier: GPL-3.0-or-later
// HostWindow and Win32Window in this process, over the stand-in engine with frames drawn on
// demand, so every step between creation and the first frame can be looked at.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "../resources/resource.h"
#include "harness.h"
#include "host_window.h"
#include "stand_in_engine_control.h"
#include "stand_in_plugins.h"
#include "test_support.h"
#include "window_class_registry.h"

namespace {

// Fresh stand-ins that draw frames only when told to.
void ResetStandIns() {
  StandInReset();
  // With manual frames a host window stays hidden until the test calls StandInDrawFrame, which
  // gives the tests time to look at it.
  StandInSetManualFrames(1);
  StandInPluginsReset();
}

// Position and size are meant for 96 DPI and are scaled by Open. The window comes back as a
// pointer so that a test can destroy it at a chosen moment.
std::unique_ptr<HostWindow> OpenHostWindow() {
  auto window = std::make_unique<HostWindow>(EngineProject("data"));
  CHECK(window->Open(L"MIRLO", {10, 10}, {1280, 720}));
  return window;
}

std::string MessageEvent(UINT message) {
  char event[32];
  std::snprintf(event, sizeof(event), "message 0x%04X", message);
  return event;
}

// Outer bounds in screen coordinates, frame included; ClientSize measures the area inside the
// frame.
RECT WindowRect(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

SIZE ClientSize(HWND window) {
  RECT rect = {};
  GetClientRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

bool ClassRegistered() {
  WNDCLASSEXW info = {sizeof(info)};
  // Asks Windows itself, so the answer does not depend on the registry's own flag.
  return GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClassName, &info);
}

UINT ShowCommand(HWND window) {
  WINDOWPLACEMENT placement = {sizeof(placement)};
  GetWindowPlacement(window, &placement);
  return placement.showCmd;
}

}  // namespace

TEST_CASE("window", OpensHiddenScaledWithItsClassAndShowsOnlyAfterTheFirstFrame) {
  ResetStandIns();
  // The DPI is that of the monitor nearest to the point the window is opened at, the same {10, 10}
  // as in OpenHostWindow.
  const unsigned dpi = MirloGetDpiForMonitor(MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONEAREST));
  const double scale = dpi / 96.0;
  auto window = OpenHostWindow();
  HWND handle = window->GetHandle();

  const RECT rect = WindowRect(handle);
  // The casts cut off fractions: at 120 DPI the scale is 1.25, so 10 becomes 12.5 and then 12,
  // while 1280 becomes 1600.
  CHECK_EQ(rect.left, static_cast<LONG>(10 * scale));
  CHECK_EQ(rect.top, static_cast<LONG>(10 * scale));
  CHECK_EQ(rect.right - rect.left, static_cast<LONG>(1280 * scale));
  CHECK_EQ(rect.bottom - rect.top, static_cast<LONG>(720 * scale));
  CHECK(!IsWindowVisible(handle));

  wchar_t text[64] = {};
  GetClassNameW(handle, text, 64);
  CHECK_EQ(std::wstring(text), std::wstring(kWindowClassName));
  GetWindowTextW(handle, text, 64);
  CHECK_EQ(std::wstring(text), std::wstring(L"MIRLO"));
  // WS_OVERLAPPEDWINDOW is several bits, so the masked value is compared with the whole set; a
  // nonzero test would pass with a single bit.
  CHECK_EQ(GetWindowLongW(handle, GWL_STYLE) & WS_OVERLAPPEDWINDOW, LONG{WS_OVERLAPPEDWINDOW});
  CHECK_EQ(GetWindowLongW(handle, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), LONG{0});
  CHECK_EQ(GetClassLongPtrW(handle, GCL_STYLE), ULONG_PTR{CS_HREDRAW | CS_VREDRAW});
  // Without a brush Windows does not paint a background before the view draws.
  CHECK_EQ(GetClassLongPtrW(handle, GCLP_HBRBACKGROUND), ULONG_PTR{0});
  // LoadIconW returns the same shared handle each time for one resource, so comparing handles is
  // enough.
  CHECK(reinterpret_cast<HICON>(GetClassLongPtrW(handle, GCLP_HICON)) ==
        LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON)));
  // Without this the comparison above would also hold if both handles were null.
  CHECK(GetClassLongPtrW(handle, GCLP_HICON) != 0);
  CHECK(reinterpret_cast<HCURSOR>(GetClassLongPtrW(handle, GCLP_HCURSOR)) ==
        LoadCursorW(nullptr, IDC_ARROW));

  // The view controller was made exactly the client size, and its view fills the client area.
  const SIZE client = ClientSize(handle);
  CHECK(StandInFindEvent(("view_controller_create " + std::to_string(client.cx) + "x" +
                          std::to_string(client.cy)).c_str(), 0) >= 0);
  HWND view = GetWindow(handle, GW_CHILD);
  CHECK(view != nullptr);
  CHECK(GetParent(view) == handle);
  CHECK(StandInFindEvent("view_embed_in", 0) >= 0);  // a child on the engine's side as well
  CHECK_EQ(ClientSize(view).cx, client.cx);
  CHECK_EQ(ClientSize(view).cy, client.cy);

  // A frame is pending (forced after the callback was set); the window waits for it.
  const int redraw = StandInFindEvent("force_redraw", 0);
  // Events are numbered in the order they happen, so a greater index means later: the redraw is
  // forced after the last plugin got its registrar.
  CHECK(redraw > StandInFindEvent("registrar url_launcher", 0));
  // The condition never comes true, so the wait runs to its limit and gives a window that shows
  // too early the time to do so.
  test_support::WaitUntil([] { return false; }, 200);
  CHECK(!IsWindowVisible(handle));
  CHECK_EQ(StandInDrawFrame(), 1);
  // The search starts at the redraw, and the comparison also fails for -1, the result for an event
  // that was not found.
  CHECK(StandInFindEvent("next_frame_callback", redraw) > redraw);
  CHECK(IsWindowVisible(handle));
  CHECK(!IsIconic(handle));
  CHECK(!IsZoomed(handle));
  CHECK_EQ(ShowCommand(handle), UINT{SW_SHOWNORMAL});
}

TEST_CASE("window", RegistersTheFourPluginsInOrderEachUnderItsOwnName) {
  ResetStandIns();
  auto window = OpenHostWindow();
  CHECK_EQ(std::string(StandInPluginsCallOrder()),
           std::string("system_colors,firebase_auth,firebase_core,url_launcher"));
  // The first registrar has to come after the view controller, and each further one after its
  // predecessor. An absent event gives -1, which fails the comparison as well.
  int previous = StandInFindEvent("view_controller_create", 0);
  for (const char* name : {"system_colors", "firebase_auth", "firebase_core", "url_launcher"}) {
    const int registrar = StandInFindEvent((std::string("registrar ") + name).c_str(), 0);
    CHECK(registrar > previous);
    previous = registrar;
    // What a plugin publishes is read as its name in text, so one registered under another's name
    // would show up here.
    const auto* published = static_cast<const char*>(StandInPublishedPlugin(name));
    CHECK(published != nullptr && std::strcmp(published, name) == 0);
  }
}

TEST_CASE("window", HandsTheProjectToTheEngine) {
  for (const bool with_arguments : {false, true}) {
    ResetStandIns();
    EngineProject project("data");
    // The empty argument in the middle must keep its place: the engine gets a count of 3 with ""
    // at index 1.
    if (with_arguments) project.set_entry_arguments({"first", "", "third"});
    HostWindow window(project);
    CHECK(window.Open(L"MIRLO", {10, 10}, {1280, 720}));
    const MirloEngineProject* seen = StandInLastProject();
    CHECK(seen != nullptr);
    if (!seen) continue;
    CHECK_EQ(seen->struct_size, sizeof(MirloEngineProject));
    CHECK_EQ(std::string(seen->assets_path), std::string("data\\assets"));
    CHECK_EQ(std::string(seen->icu_data_path), std::string("data\\icudtl.dat"));
    CHECK_EQ(std::string(seen->app_library_path), std::string("data\\app.so"));
    // The entry point is not set here and must arrive as an empty string, not as null.
    CHECK(seen->entry_point != nullptr && seen->entry_point[0] == '\0');
    if (!with_arguments) {
      CHECK_EQ(seen->entry_argument_count, 0);
      // With a count of 0 the array itself has to be null.
      CHECK(seen->entry_arguments == nullptr);
    } else {
      CHECK_EQ(seen->entry_argument_count, 3);
      CHECK(seen->entry_arguments != nullptr);
      if (seen->entry_arguments) {
        CHECK_EQ(std::string(seen->entry_arguments[0]), std::string("first"));
        CHECK_EQ(std::string(seen->entry_arguments[1]), std::string(""));
        CHECK_EQ(std::string(seen->entry_arguments[2]), std::string("third"));
      }
    }
  }
}

TEST_CASE("window", TheEngineSeesEveryMessageFirst) {
  ResetStandIns();
  auto window = OpenHostWindow();
  HWND handle = window->GetHandle();
  StandInDrawFrame();

  // Not handled by the engine: it saw the message, then the host's own handling ran.
  for (UINT message : {UINT{WM_APP + 7}, UINT{WM_NULL}, UINT{WM_DWMCOLORIZATIONCOLORCHANGED}}) {
    // Opening the window has already logged messages, so the search begins at the current count
    // and finds only what this send causes.
    const int mark = StandInEventCount();
    SendMessageW(handle, message, 0, 0);
    CHECK(StandInFindEvent(MessageEvent(message).c_str(), mark) >= mark);
  }
  wchar_t title[16] = {};
  const int mark = StandInEventCount();
  // WM_GETTEXT returns the characters copied without the terminator, 5 for "MIRLO".
  CHECK_EQ(SendMessageW(handle, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(title)), LRESULT{5});
  CHECK_EQ(std::wstring(title), std::wstring(L"MIRLO"));  // default handling after the engine
  CHECK(StandInFindEvent(MessageEvent(WM_GETTEXT).c_str(), mark) >= mark);

  // Handled by the engine: its result comes back and the host does nothing more.
  StandInClaimMessage(WM_APP + 9, 4321);
  StandInClaimMessage(WM_SIZE, 77);
  CHECK_EQ(SendMessageW(handle, WM_APP + 9, 0, 0), LRESULT{4321});
  // Only the message says 10 by 10; the window keeps its size. The 77 shows that the engine's
  // result is passed on unchanged.
  CHECK_EQ(SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(10, 10)), LRESULT{77});
  HWND view = GetWindow(handle, GW_CHILD);
  const SIZE before = ClientSize(view);
  // This resize is real, and Windows sends the claimed WM_SIZE by itself as part of it.
  SetWindowPos(handle, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK_EQ(ClientSize(view).cx, before.cx);  // the engine took WM_SIZE: the view stays
  // Shows that the window did change, since the check above would also hold if no resize had taken
  // place.
  CHECK(ClientSize(handle).cx != before.cx);
}

TEST_CASE("window", FontChangeReloadsFontsAfterTheEngineSawItThenGetsTheDefaultHandling) {
  ResetStandIns();
  auto window = OpenHostWindow();
  HWND handle = window->GetHandle();
  const int mark = StandInEventCount();
  // Calling DefWindowProcW directly gives the value to compare with and goes around the window's
  // own procedure, so it adds no event to the log.
  CHECK_EQ(SendMessageW(handle, WM_FONTCHANGE, 0, 0), DefWindowProcW(handle, WM_FONTCHANGE, 0, 0));
  const int seen = StandInFindEvent(MessageEvent(WM_FONTCHANGE).c_str(), mark);
  CHECK(seen >= mark);
  // A missing reload gives -1 and fails here too, because seen is at least mark.
  CHECK(StandInFindEvent("reload_fonts", mark) > seen);

  // Taken by the engine: no reload from the host.
  StandInClaimMessage(WM_FONTCHANGE, 5);
  const int claimed_mark = StandInEventCount();
  CHECK_EQ(SendMessageW(handle, WM_FONTCHANGE, 0, 0), LRESULT{5});
  // The search starts at the new mark, as the reload from the first half is still in the log.
  CHECK_EQ(StandInFindEvent("reload_fonts", claimed_mark), -1);
}

TEST_CASE("window", SizeAndDpiChangesKeepTheViewFillingTheClientArea) {
  ResetStandIns();
  auto window = OpenHostWindow();
  HWND handle = window->GetHandle();
  HWND view = GetWindow(handle, GW_CHILD);
  StandInDrawFrame();

  SetWindowPos(handle, nullptr, 0, 0, 900, 640, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK_EQ(ClientSize(view).cx, ClientSize(handle).cx);
  CHECK_EQ(ClientSize(view).cy, ClientSize(handle).cy);
  // 900 is the outer width. The narrower client area shows that the view was matched to the inside
  // of the frame and not to the window.
  CHECK_EQ(ClientSize(handle).cx < 900, true);

  // Edges, not a size: left 30 and right 1530 make a width of 1500, top 40 and bottom 900 a height
  // of 860.
  RECT suggested = {30, 40, 30 + 1500, 40 + 860};
  // For WM_DPICHANGED lParam points to the rectangle Windows suggests, already sized for the new
  // DPI. The window has to take it as it is; scaling it again by 144 / 96 would make it 2250 wide.
  CHECK_EQ(SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144),
                        reinterpret_cast<LPARAM>(&suggested)),
           LRESULT{0});
  const RECT applied = WindowRect(handle);
  CHECK_EQ(applied.left, suggested.left);
  CHECK_EQ(applied.top, suggested.top);
  CHECK_EQ(applied.right, suggested.right);
  CHECK_EQ(applied.bottom, suggested.bottom);
  CHECK_EQ(ClientSize(view).cx, ClientSize(handle).cx);
  CHECK_EQ(ClientSize(view).cy, ClientSize(handle).cy);
}

TEST_CASE("window", ActivationGivesTheViewTheKeyboardFocus) {
  ResetStandIns();
  auto window = OpenHostWindow();
  HWND handle = window->GetHandle();
  HWND view = GetWindow(handle, GW_CHILD);
  StandInDrawFrame();
  SetForegroundWindow(handle);
  // The result is not checked because Windows may refuse to bring a window to the front.
  test_support::WaitUntil([&] { return GetForegroundWindow() == handle; }, 2000);

  // Focus is put on the host window first, so that finding it on the view afterwards is the work
  // of WM_ACTIVATE.
  SetFocus(handle);
  CHECK(GetFocus() == handle);
  CHECK_EQ(SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0), LRESULT{0});
  CHECK(GetFocus() == view);
}

TEST_CASE("window", ClosingReleasesTheEngineAndEndsTheMessageLoop) {
  ResetStandIns();
  auto window = OpenHostWindow();
  HWND handle = window->GetHandle();
  StandInDrawFrame();
  // Asks for the quit message that is looked for after the window has closed.
  window->SetQuitWhenClosed(true);
  CHECK_EQ(StandInLiveViewControllers(), 1);

  // Sent and not posted, so the window is already destroyed when the call returns.
  SendMessageW(handle, WM_CLOSE, 0, 0);
  CHECK(!IsWindow(handle));
  CHECK(window->GetHandle() == nullptr);
  CHECK_EQ(StandInLiveViewControllers(), 0);
  CHECK(ClassRegistered());  // the window object still lives

  MSG quit = {};
  // The filter picks out WM_QUIT alone, and PM_REMOVE takes it off the queue so that it cannot end
  // a later message loop on this thread.
  CHECK(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  CHECK_EQ(quit.wParam, WPARAM{0});

  // The class goes with the last window object, not with the native window, which was gone before
  // this.
  window.reset();
  CHECK(!ClassRegistered());
}

TEST_CASE("window", DestroyedWithItsWindowOpenItHandsNoMessageToTheGoneController) {
  ResetStandIns();
  auto window = OpenHostWindow();
  HWND handle = window->GetHandle();
  StandInDrawFrame();
  // The object is deleted while its native window is open, so Windows still sends messages such as
  // WM_DESTROY while the object is being torn down.
  window.reset();
  CHECK(!IsWindow(handle));
  CHECK_EQ(StandInLiveViewControllers(), 0);
  CHECK_EQ(StandInFindEvent("message to a destroyed view controller", 0), -1);
}

TEST_CASE("window", TheClassIsUnregisteredWhenTheLastWindowObjectIsGone) {
  // Plain Win32Window objects are enough here: the class is shared by count of window objects,
  // with no engine involved.
  auto first = std::make_unique<Win32Window>();
  auto second = std::make_unique<Win32Window>();
  CHECK(first->Open(L"first", {10, 10}, {200, 100}));
  CHECK(second->Open(L"second", {20, 20}, {200, 100}));
  CHECK_EQ(Win32Window::LiveWindowCount(), 2);

  // Opened again: the old native window goes first.
  HWND old_handle = first->GetHandle();
  // Open on an open window replaces it: the old handle is dead afterwards, and the object carries
  // on with the new one.
  CHECK(first->Open(L"first again", {10, 10}, {200, 100}));
  CHECK(!IsWindow(old_handle));
  CHECK(IsWindow(first->GetHandle()));

  // Closes the native window only; the object remains until the reset below.
  first->Close();
  CHECK(ClassRegistered());
  first.reset();
  CHECK_EQ(Win32Window::LiveWindowCount(), 1);
  // The second object still needs the class, so the first one's end must not unregister it.
  CHECK(ClassRegistered());
  second.reset();
  CHECK_EQ(Win32Window::LiveWindowCount(), 0);
  CHECK(!ClassRegistered());

  // And it comes back for the next window.
  Win32Window third;
  // Works only if unregistering also cleared the registry's flag; otherwise GetWindowClass would
  // return the name of a class that no longer exists.
  CHECK(third.Open(L"third", {10, 10}, {200, 100}));
  CHECK(ClassRegistered());
}

TEST_CASE("window", AFailingEngineLeavesNoWindowShownAndNoControllerBehind) {
  for (const char* fault : {"engine_create", "view_controller", "engine", "view"}) {
    std::printf("    fault %s\n", fault);
    ResetStandIns();
    // Set after the reset and before the window is opened, so that Open meets the fault.
    StandInSetFault(fault);
    auto window = std::make_unique<HostWindow>(EngineProject("data"));
    CHECK(!window->Open(L"MIRLO", {10, 10}, {1280, 720}));
    HWND handle = window->GetHandle();
    CHECK(IsWindow(handle));  // made, never shown, gone with the object
    CHECK(!IsWindowVisible(handle));
    // Each of these faults has to stop Open before any plugin is registered.
    CHECK_EQ(std::string(StandInPluginsCallOrder()), std::string(""));
    window.reset();
    CHECK(!IsWindow(handle));
    CHECK_EQ(StandInLiveViewControllers(), 0);
  }
  StandInSetFault(nullptr);
}
