// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_class_registry.h"

#include "../resources/resource.h"

// Keeps one window class registration for the whole process: the first request for the class name
// registers it, and later requests just return the name until the class is unregistered.
WindowClassRegistry& WindowClassRegistry::Instance() {
  static WindowClassRegistry registry;
  return registry;
}

const wchar_t* WindowClassRegistry::GetWindowClass(WNDPROC window_procedure) {
  if (!class_registered_) {
    WNDCLASSW window_class = {};
    // Redraw all of the window when its width or height changes: the engine's view fills it.
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON));
    window_class.hbrBackground = nullptr;  // the view paints everything
    window_class.lpszMenuName = nullptr;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClassName;
    // Only the registering call sets the procedure; one passed while the class is registered has
    // no effect.
    window_class.lpfnWndProc = window_procedure;
    RegisterClassW(&window_class);
    class_registered_ = true;
  }
  return kWindowClassName;
}

void WindowClassRegistry::UnregisterWindowClass() {
  // Windows refuses this while a window of the class still exists, so those windows must be
  // destroyed first.
  UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
  // Lets the next GetWindowClass call register again.
  class_registered_ = false;
}
