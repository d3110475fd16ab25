// SPDX-License-Identifier: GPL-3.0-or-later
// The view controller behind MirloViewControllerRef: owns the engine and its view, and starts
// the application library in them.
#pragma once

#include "application_library.h"
#include "engine.h"
#include "view.h"

#include <memory>

namespace mirlo::engine {

class EngineViewController {
public:
  // Takes the engine in every case; returns nothing (the reason on standard error, the engine
  // destroyed) when the application library cannot be started.
  static std::unique_ptr<EngineViewController> create(QSize physicalSize,
                                                      std::unique_ptr<Engine> engine);
  ~EngineViewController();

  Engine* engine() const { return engine_.get(); }
  View* view() const { return view_.get(); }

private:
  EngineViewController(std::unique_ptr<Engine> engine, ApplicationEntries entries,
                       QSize physicalSize);
  void startApplication();

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<View> view_;  // declared after the engine: the window goes before the QML engine
  ApplicationEntries entries_;
};

}  // namespace mirlo::engine
