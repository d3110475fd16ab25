// SPDX-License-Identifier: GPL-3.0-or-later
// The engine behind MirloEngineRef: the Qt application, the QML engine, the plug-ins and the
// project the host described.
#pragma once

#include "resolved_project.h"
#include "plugin_registry.h"

#include <QtCore/QPointer>

#include <memory>
#include <thread>
#include <vector>

class QGuiApplication;
class QQmlEngine;

namespace mirlo::engine {

class View;

class Engine {
public:
  // Returns nothing (the reason on standard error) when the project cannot run.
  static std::unique_ptr<Engine> create(const MirloEngineProject* project);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const ResolvedProject& project() const { return project_; }
  QQmlEngine* qmlEngine() const { return qmlEngine_.get(); }
  PluginRegistry& plugins() { return plugins_; }

  View* view() const { return view_; }
  void attachView(View* view);

  // Kept until a view exists when the host sets it early.
  void setNextFrameCallback(MirloFrameCallback callback, void* userData);

  // argv for the entry: the UTF-8 arguments, kept alive by the engine.
  const char* const* entryArgv() const { return entryArgv_.data(); }
  int entryArgc() const { return int(project_.entryArguments.size()); }

private:
  explicit Engine(ResolvedProject project);

  ResolvedProject project_;
  std::vector<const char*> entryArgv_;

  // QGuiApplication wants argc/argv that outlive it.
  int applicationArgc_ = 1;
  QByteArray executablePath_;
  char* applicationArgv_[2] = {nullptr, nullptr};
  std::unique_ptr<QGuiApplication> ownedApplication_;  // none when the process already had one
  // Reads the font database in the background; joined before the application goes.
  std::jthread fontDatabaseReading_;

  // Declared after the application so that they go first; the QML engine before the plug-ins
  // its objects may still use.
  PluginRegistry plugins_;
  std::unique_ptr<QQmlEngine> qmlEngine_;
  View* view_ = nullptr;
  MirloFrameCallback pendingCallback_ = nullptr;
  void* pendingCallbackUserData_ = nullptr;
};

}  // namespace mirlo::engine
