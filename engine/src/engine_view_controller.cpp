// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_view_controller.h"

#include "engine_log.h"

#include <QtCore/QTimer>

namespace mirlo::engine {

// Joins an engine and a view and starts the application library in them. create loads the
// library's entries before it builds anything; when that or the input check fails, it returns null
// and the engine goes with the parameter that owns it. The constructor then attaches the view,
// which also receives a frame callback set early, and queues startApplication for the event loop.
std::unique_ptr<EngineViewController> EngineViewController::create(
    QSize physicalSize, std::unique_ptr<Engine> engine) {
  if (!engine || physicalSize.width() <= 0 || physicalSize.height() <= 0) {
    qCWarning(lcEngine) << "a view controller needs an engine and a positive size";
    return nullptr;
  }
  QString error;
  std::optional<ApplicationEntries> entries = loadApplicationLibrary(
      engine->project().appLibraryPath, engine->project().entryPoint, &error);
  if (!entries) {
    qCWarning(lcEngine).noquote() << error;
    return nullptr;
  }
  return std::unique_ptr<EngineViewController>(
      new EngineViewController(std::move(engine), *entries, physicalSize));
}

EngineViewController::EngineViewController(std::unique_ptr<Engine> engine,
                                           ApplicationEntries entries, QSize physicalSize)
    : engine_(std::move(engine)),
      view_(std::make_unique<View>(engine_->qmlEngine(), physicalSize)),
      entries_(entries) {
  engine_->attachView(view_.get());
  // From the event loop, so that the host finishes its set-up (plug-ins, frame callback) first
  // and the application finds everything in place.
  QTimer::singleShot(0, view_.get(), [this] { startApplication(); });
}

EngineViewController::~EngineViewController() {
  // The window uses the engine's QML engine, so it goes first. The view is also the timer's
  // context object, so its end cancels a start that is still queued.
  view_.reset();
  engine_->attachView(nullptr);
}

void EngineViewController::startApplication() {
  const auto engineRef = reinterpret_cast<MirloEngineRef>(engine_.get());
  // Services come before main, so that main can already rely on them.
  entries_.registerPlatformServices(engineRef);
  entries_.main(engineRef, engine_->entryArgc(), engine_->entryArgv());
}

}  // namespace mirlo::engine
