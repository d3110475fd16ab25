// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_HOST_WINDOW_H_
#define MIRLO_HOST_WINDOWS_HOST_WINDOW_H_

#include <memory>

#include "engine_project.h"
#include "view_controller.h"
#include "win32_window.h"

// The application's window: runs the engine in a view of its client area, registers the native
// plug-ins and shows itself once the engine has drawn its first frame.
class HostWindow : public Win32Window {
 public:
  explicit HostWindow(const EngineProject& project);
  ~HostWindow() override;

 protected:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool OnCreated() override;
  void OnDestroying() override;

 private:
  EngineProject project_;
  std::unique_ptr<ViewController> view_controller_;
};

#endif  // MIRLO_HOST_WINDOWS_HOST_WINDOW_H_
