// SPDX-License-Identifier: GPL-3.0-or-later
#include "host_window.h"

#include "native_plugins.h"

HostWindow::HostWindow(const EngineProject& project) : project_(project) {}

// The window goes while this object is whole: destroying the engine's view notifies the window,
// and its messages must not reach a view controller that is half destroyed.
HostWindow::~HostWindow() { Close(); }

bool HostWindow::OnCreated() {
  if (!Win32Window::OnCreated()) return false;

  // Exactly the client area: the engine would otherwise make a surface of another size during
  // start-up only to throw it away.
  const RECT frame = GetClientArea();
  view_controller_ =
      std::make_unique<ViewController>(frame.right - frame.left, frame.bottom - frame.top, project_);
  if (!view_controller_->engine() || !view_controller_->view()) return false;

  RegisterNativePlugins(view_controller_->engine());
  MirloViewEmbedIn(view_controller_->view(), GetHandle());
  EmbedChild(MirloViewGetNativeWindow(view_controller_->view()));

  // Shown only once there is something to show, whatever show command the process got.
  MirloEngineSetNextFrameCallback(
      view_controller_->engine(), [](void* window) { static_cast<HostWindow*>(window)->Show(); },
      this);
  // The first frame may already be drawn before the callback was set: ask for another.
  view_controller_->ForceRedraw();
  return true;
}

void HostWindow::OnDestroying() {
  view_controller_.reset();  // clears the field before the controller goes
  Win32Window::OnDestroying();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (view_controller_) {
    if (std::optional<LRESULT> result =
            view_controller_->HandleTopLevelWindowProc(window, message, wparam, lparam)) {
      return *result;
    }
  }

  if (message == WM_FONTCHANGE && view_controller_) {
    MirloEngineReloadSystemFonts(view_controller_->engine());
  }
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}
