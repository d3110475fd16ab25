// SPDX-License-Identifier: GPL-3.0-or-later
// The host's description of the application, checked and with every path made absolute.
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QByteArrayList>
#include <QtCore/QString>

#include <optional>

namespace mirlo::engine {

struct ResolvedProject {
  QString assetsPath;
  QString appLibraryPath;
  QByteArray entryPoint;  // empty: the library's default entry
  QByteArrayList entryArguments;
};

// The running executable, and its folder, which relative project paths are based on.
QString executablePath();
QString executableFolder();

// Resolves and checks the host's project. Returns nothing, with the reason in *error, when the
// project cannot run (no application library at its path, a malformed description).
std::optional<ResolvedProject> resolveProject(const MirloEngineProject* project,
                                                  QString* error);

}  // namespace mirlo::engine
