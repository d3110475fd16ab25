// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32_window.h"

#include <mirlo/engine.h>

#include "title_bar_theme.h"
#include "window_class_registry.h"

namespace {

// Number of live window objects; the window class goes when it reaches zero.
int g_live_window_count = 0;

// The fraction is cut off: 10 at a factor of 1.25 is 12.5 and becomes 12.
int Scale(unsigned int logical, double scale_factor) {
  return static_cast<int>(logical * scale_factor);
}

// Lets Windows 10 before the Creators Update scale the title bar and frame for the monitor's
// DPI. Looked up at run time: older systems lack the function, and it failing is harmless.
void EnableFullDpiSupportIfAvailable(HWND window) {
  // Takes a reference to the library, which FreeLibrary below gives back.
  HMODULE user32 = LoadLibraryW(L"User32.dll");
  if (!user32) return;
  using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
  auto enable_non_client_dpi_scaling = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable_non_client_dpi_scaling) enable_non_client_dpi_scaling(window);
  FreeLibrary(user32);
}

}  // namespace

Win32Window::Win32Window() { ++g_live_window_count; }

Win32Window::~Win32Window() {
  // Counted down before Close, so that the last object's Close sees zero and unregisters the
  // class. A subclass is already gone at this point and its OnDestroying is not reached from here;
  // one that needs it calls Close in its own destructor.
  --g_live_window_count;
  Close();
}

int Win32Window::LiveWindowCount() { return g_live_window_count; }

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size) {
  // Opening again replaces the earlier native window.
  Close();

  const wchar_t* window_class = WindowClassRegistry::Instance().GetWindowClass(WindowProcedure);

  // The origin is used unscaled to find the monitor: it is the point the user meant.
  const POINT target_point = {static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
  HMONITOR monitor = MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
  // 96 DPI is a scale of 100%. At 144 DPI the factor is 1.5, so a size of 1280 by 720 becomes 1920
  // by 1080 and an origin of 10 becomes 15.
  const double scale_factor = MirloGetDpiForMonitor(monitor) / 96.0;

  // The last argument carries this object to WindowProcedure, which stores the handle in
  // window_handle_ while this call is still running.
  HWND window = CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW,
                                Scale(origin.x, scale_factor), Scale(origin.y, scale_factor),
                                Scale(size.width, scale_factor), Scale(size.height, scale_factor),
                                nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window) return false;

  ApplyTitleBarTheme(window);
  // GetHandle already works in OnCreated. If that returns false, the native window remains until
  // Close or the destructor.
  return OnCreated();
}

bool Win32Window::Show() { return ShowWindow(window_handle_, SW_SHOWNORMAL); }

// DestroyWindow sends WM_DESTROY before it returns, and the handler for it calls Close again. The
// nested call finds no handle and stops there, but OnDestroying runs once more, so overrides must
// tolerate repeated calls.
void Win32Window::Close() {
  OnDestroying();
  if (window_handle_) {
    DestroyWindow(window_handle_);
    window_handle_ = nullptr;
  }
  if (g_live_window_count == 0) WindowClassRegistry::Instance().UnregisterWindowClass();
}

void Win32Window::EmbedChild(HWND content) {
  child_content_ = content;
  // Comes before the move because a child's position is relative to its parent's client area.
  SetParent(content, window_handle_);
  const RECT frame = GetClientArea();
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
             TRUE);
  SetFocus(child_content_);
}

HWND Win32Window::GetHandle() const { return window_handle_; }

RECT Win32Window::GetClientArea() const {
  RECT frame = {};
  GetClientRect(window_handle_, &frame);
  return frame;
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed) { quit_when_closed_ = quit_when_closed; }

bool Win32Window::OnCreated() { return true; }

void Win32Window::OnDestroying() {}

Win32Window* Win32Window::FromHandle(HWND window) {
  // Null until WM_NCCREATE has stored the object.
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  // Messages that arrive before this one find no object and get the default handling. The handle
  // is set here, not after CreateWindowExW, because further messages reach HandleMessage during
  // creation. WM_NCCREATE itself still goes on to DefWindowProcW, whose result lets creation
  // continue.
  if (message == WM_NCCREATE) {
    auto* create_struct = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create_struct->lpCreateParams));
    EnableFullDpiSupportIfAvailable(window);
    static_cast<Win32Window*>(create_struct->lpCreateParams)->window_handle_ = window;
  } else if (Win32Window* that = FromHandle(window)) {
    return that->HandleMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // Cleared first, so that Close does not call DestroyWindow on a window already being
      // destroyed.
      window_handle_ = nullptr;
      Close();
      if (quit_when_closed_) PostQuitMessage(0);
      return 0;

    case WM_DPICHANGED: {
      // Windows supplies a rectangle already sized for the new DPI, so nothing is scaled here.
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_SIZE:
      // The window receives sizes before any content is embedded, hence the check.
      if (child_content_) {
        const RECT frame = GetClientArea();
        MoveWindow(child_content_, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, TRUE);
      }
      return 0;

    case WM_ACTIVATE:
      // Passes the keyboard focus on to the content, as the frame itself takes no input.
      if (child_content_) SetFocus(child_content_);
      return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplyTitleBarTheme(window);
      return 0;

    case WM_SETTINGCHANGE:
      // Windows announces a switch of the apps' mode between light and dark with this
      // broadcast; the colourisation message need not come with it.
      if (lparam && lstrcmpW(reinterpret_cast<LPCWSTR>(lparam), L"ImmersiveColorSet") == 0) {
        ApplyTitleBarTheme(window);
      }
      // Leaves the switch instead of returning 0, so the default procedure sees every setting
      // change too.
      break;
  }
  return DefWindowProcW(window_handle_, message, wparam, lparam);
}
