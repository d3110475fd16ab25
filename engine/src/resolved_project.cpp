// SPDX-License-Identifier: GPL-3.0-or-later
#include "resolved_project.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#if defined(_WIN32)
#include <windows.h>

#include <iterator>
#endif

namespace mirlo::engine {

// Turns the host's C description of a project into checked values that the engine owns.
// resolveProject first refuses a malformed description, then copies the strings and bases relative
// paths on the executable's folder, and last checks that the library is a file. A failure gives
// nullopt and writes the reason through error, which must not be null.
QString executablePath() {
#if defined(_WIN32)
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
  return QString::fromWCharArray(buffer, int(length));
#else
  // Works before any QCoreApplication exists, unlike applicationFilePath().
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#endif
}

QString executableFolder() { return QFileInfo(executablePath()).absolutePath(); }

namespace {

// A null or empty path stays empty, so that a library not named is told from one not found. With
// the executable in /opt/demo, "data/app.so" becomes /opt/demo/data/app.so; an absolute path is
// just cleaned.
QString absoluteFromExecutable(const char* path) {
  if (!path || !*path)
    return {};
  const QString text = QDir::fromNativeSeparators(QString::fromUtf8(path));
  return QDir::cleanPath(QDir(executableFolder()).absoluteFilePath(text));
}

}  // namespace

std::optional<ResolvedProject> resolveProject(const MirloEngineProject* project,
                                                  QString* error) {
  // A smaller struct_size means a host built with a shorter struct, whose lacking fields must not
  // be read.
  if (!project || project->struct_size < sizeof(MirloEngineProject)) {
    *error = QStringLiteral("the engine project is missing or comes from an incompatible host");
    return std::nullopt;
  }
  if (project->entry_argument_count < 0 ||
      (project->entry_argument_count > 0 && !project->entry_arguments)) {
    *error = QStringLiteral("the engine project's entry arguments are malformed");
    return std::nullopt;
  }

  ResolvedProject resolved;
  resolved.assetsPath = absoluteFromExecutable(project->assets_path);
  resolved.appLibraryPath = absoluteFromExecutable(project->app_library_path);
  if (project->entry_point)
    resolved.entryPoint = QByteArray(project->entry_point);
  for (int i = 0; i < project->entry_argument_count; ++i) {
    const char* argument = project->entry_arguments[i];
    // A null argument becomes an empty one, so that those after it keep their positions.
    resolved.entryArguments.append(argument ? QByteArray(argument) : QByteArray());
  }

  if (resolved.appLibraryPath.isEmpty()) {
    *error = QStringLiteral("the engine project names no application library");
    return std::nullopt;
  }
  if (!QFileInfo(resolved.appLibraryPath).isFile()) {
    *error = QStringLiteral("the application library %1 does not exist")
                 .arg(QDir::toNativeSeparators(resolved.appLibraryPath));
    return std::nullopt;
  }
  return resolved;
}

}  // namespace mirlo::engine
