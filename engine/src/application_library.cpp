// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_library.h"

#include <QtCore/QDir>
#include <QtCore/QLibrary>

namespace mirlo::engine {

std::optional<ApplicationEntries> loadApplicationLibrary(const QString& path,
                                                         const QByteArray& entryPoint,
                                                         QString* error) {
  // The QLibrary object itself may go: PreventUnloadHint (RTLD_NODELETE) keeps the code mapped.
  QLibrary library(path);
  // Set before load(), because the hint takes effect when the library is opened.
  library.setLoadHints(QLibrary::PreventUnloadHint);
  if (!library.load()) {
    *error = QStringLiteral("cannot load the application library %1: %2")
                 .arg(QDir::toNativeSeparators(path), library.errorString());
    return std::nullopt;
  }
  // An empty entryPoint selects mirlo_app_main; any other name is looked up exactly as given, with
  // no fallback to the default.
  const QByteArray entryName = entryPoint.isEmpty() ? QByteArray(kDefaultEntrySymbol) : entryPoint;
  ApplicationEntries entries{
      reinterpret_cast<MirloAppRegisterPlatformServicesFn>(
          library.resolve(kRegisterPlatformServicesSymbol)),
      reinterpret_cast<MirloAppMainFn>(library.resolve(entryName.constData())),
  };
  // resolve() gives null for a symbol that is not exported. When both are missing the message
  // names the registration function; the entry is named only if registration was found.
  if (!entries.registerPlatformServices || !entries.main) {
    *error = QStringLiteral("the application library %1 does not export %2")
                 .arg(QDir::toNativeSeparators(path),
                      QString::fromLatin1(entries.registerPlatformServices
                                              ? entryName
                                              : QByteArray(kRegisterPlatformServicesSymbol)));
    // The library stays mapped after this failure too, since the hint already applies.
    return std::nullopt;
  }
  return entries;
}

}  // namespace mirlo::engine
