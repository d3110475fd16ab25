// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine.h"

#include "engine_log.h"
#include "view.h"

#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>

namespace mirlo::engine {

Q_LOGGING_CATEGORY(lcEngine, "mirlo.engine")

std::unique_ptr<Engine> Engine::create(const MirloEngineProject* project) {
  QString error;
  std::optional<ResolvedProject> resolved = resolveProject(project, &error);
  if (!resolved) {
    qCWarning(lcEngine).noquote() << error;
    return nullptr;
  }
  const QCoreApplication* running = QCoreApplication::instance();
  if (running && !qobject_cast<const QGuiApplication*>(running)) {
    qCWarning(lcEngine) << "the process runs a Qt application without a GUI";
    return nullptr;
  }
  return std::unique_ptr<Engine>(new Engine(std::move(*resolved)));
}

Engine::Engine(ResolvedProject project) : project_(std::move(project)) {
  for (const QByteArray& argument : project_.entryArguments)
    entryArgv_.push_back(argument.constData());
  entryArgv_.push_back(nullptr);

#if defined(__MINGW32__)
  // Qt's default on Windows (Direct3D 11, OpenGL) is the threaded render loop. A process of the
  // mingw-w64 runtime whose render thread has run then never ends: at exit, libstdc++'s unloading
  // waits in winpthreads' pthread_key_delete for a lock that no thread releases (seen under Wine,
  // with a bare Qt Quick window too). The basic loop draws on this thread and ends; the variable
  // still chooses. Read when the first window is made, so setting it here is in time.
  if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
    qputenv("QSG_RENDER_LOOP", "basic");
#endif
  if (!QCoreApplication::instance()) {
    executablePath_ = QFile::encodeName(executablePath());
    applicationArgv_[0] = executablePath_.data();
    ownedApplication_ = std::make_unique<QGuiApplication>(applicationArgc_, applicationArgv_);
  }
  // The first screen's text needs the font database, whose first reading (with fontconfig: its
  // configuration parsed, every font listed) takes tens of milliseconds. It is read on a worker
  // thread while the GUI thread sets up the window and its graphics stack; Qt guards the
  // database with a lock, so whatever needs it first waits for this reading instead of
  // repeating it.
  fontDatabaseReading_ = std::jthread([] { QFontDatabase::families(); });
  qmlEngine_ = std::make_unique<QQmlEngine>();
  // The application's QML module is compiled into its library under this prefix.
  qmlEngine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

Engine::~Engine() = default;

void Engine::attachView(View* view) {
  view_ = view;
  if (view_ && pendingCallback_) {
    view_->setNextFrameCallback(pendingCallback_, pendingCallbackUserData_);
    pendingCallback_ = nullptr;
    pendingCallbackUserData_ = nullptr;
  }
}

void Engine::setNextFrameCallback(MirloFrameCallback callback, void* userData) {
  if (view_) {
    view_->setNextFrameCallback(callback, userData);
  } else {
    pendingCallback_ = callback;
    pendingCallbackUserData_ = userData;
  }
}

}  // namespace mirlo::engine
