// SPDX-License-Identifier: GPL-3.0-or-later
// The application library, loaded once and never unloaded: Qt keeps pointers into it (QML
// type registrations, compiled resources, static meta-objects) for the life of the process.
#pragma once

#include <mirlo/app_interface.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace mirlo::engine {

struct ApplicationEntries {
  MirloAppRegisterPlatformServicesFn registerPlatformServices;
  MirloAppMainFn main;
};

// Loads the library at path and resolves its platform-service registration and the named entry
// (the default entry when entryPoint is empty). Returns nothing, with the reason in *error,
// when the library cannot be loaded or lacks either function.
std::optional<ApplicationEntries> loadApplicationLibrary(const QString& path,
                                                         const QByteArray& entryPoint,
                                                         QString* error);

}  // namespace mirlo::engine
