// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_WINDOW_CLASS_REGISTRY_H_
#define MIRLO_HOST_WINDOWS_WINDOW_CLASS_REGISTRY_H_

#include <windows.h>

// The class of the host's top-level windows.
inline constexpr wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";

// Registers the window class on first need and unregisters it when the last window object is
// gone. Only touched on the thread that runs the windows.
class WindowClassRegistry {
 public:
  static WindowClassRegistry& Instance();

  // Registers the class with the given window procedure unless it is registered already.
  // Returns the class name.
  const wchar_t* GetWindowClass(WNDPROC window_procedure);

  void UnregisterWindowClass();

 private:
  WindowClassRegistry() = default;

  bool class_registered_ = false;
};

#endif  // MIRLO_HOST_WINDOWS_WINDOW_CLASS_REGISTRY_H_
