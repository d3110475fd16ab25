// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_controller.h"

#include <iostream>

// Wraps the engine's view controller handle, which stays null if either the engine or the
// controller cannot be made. The other methods test the handle first, so a failed object can still
// be called: the accessors return null, messages count as unhandled and a redraw does nothing. The
// constructor reports failure only on standard error, so callers detect it through engine() or
// view().
ViewController::ViewController(int width, int height, const EngineProject& project) {
  // The controller takes the engine over, also when it fails (it destroys it then).
  if (MirloEngineRef engine = project.CreateEngine()) {
    controller_ = MirloViewControllerCreate(width, height, engine);
  }
  if (!controller_) std::cerr << "Failed to create view controller." << std::endl;
}

ViewController::~ViewController() {
  if (controller_) MirloViewControllerDestroy(controller_);
}

MirloEngineRef ViewController::engine() const {
  return controller_ ? MirloViewControllerGetEngine(controller_) : nullptr;
}

MirloViewRef ViewController::view() const {
  return controller_ ? MirloViewControllerGetView(controller_) : nullptr;
}

std::optional<LRESULT> ViewController::HandleTopLevelWindowProc(HWND window, UINT message,
                                                                WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (controller_ &&
      MirloViewControllerHandleTopLevelWindowProc(controller_, window, message, wparam, lparam,
                                                  &result)) {
    // A handled message may well have the result 0, which is why "not handled" is nullopt rather
    // than a value.
    return result;
  }
  return std::nullopt;
}

void ViewController::ForceRedraw() {
  if (controller_) MirloViewControllerForceRedraw(controller_);
}
