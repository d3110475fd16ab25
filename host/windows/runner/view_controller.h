// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_VIEW_CONTROLLER_H_
#define MIRLO_HOST_WINDOWS_VIEW_CONTROLLER_H_

#include <mirlo/engine.h>
#include <windows.h>

#include <optional>

#include "engine_project.h"

// Owns the engine's view controller, and through it the engine and the view, for the life of
// this object.
class ViewController {
 public:
  // Makes the engine from the project and a view controller of the given size in physical
  // pixels. On failure "Failed to create view controller." goes to standard error and the
  // object holds no controller.
  ViewController(int width, int height, const EngineProject& project);
  ~ViewController();

  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // NULL when there is no controller or the controller has none.
  MirloEngineRef engine() const;
  MirloViewRef view() const;

  // Lets the engine see a top-level window message first; its result when it handled it.
  std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam);

  void ForceRedraw();

 private:
  MirloViewControllerRef controller_ = nullptr;
};

#endif  // MIRLO_HOST_WINDOWS_VIEW_CONTROLLER_H_
