// SPDX-License-Identifier: GPL-3.0-or-later
#include "linux_application.h"

// Ties the program's process to its X window. start() forgets the earlier window, shownWindow()
// looks one up by process ID and remembers it, and close() acts on the remembered one, so
// shownWindow() must have found it first.
QString LinuxApplication::start(const QProcessEnvironment& desktop) {
  if (!x11_.connected()) return QStringLiteral("no X display");
  window_ = 0;
  return startProcess(program_, {}, desktop);
}

std::optional<ShownWindow> LinuxApplication::shownWindow() {
  const std::optional<X11Window> window = x11_.mappedWindowOf(process_.processId());
  if (!window) return std::nullopt;
  window_ = window->id;
  return ShownWindow{{window->id, {}}, window->size, window->title};
}

void LinuxApplication::close() { x11_.close(window_); }

QStringList LinuxApplication::keychainEntries(const QProcessEnvironment& desktop) {
  QStringList entries;
  for (const QString service : {QStringLiteral("mirlo.firebase"), QStringLiteral("mirlo.google-sign-in")}) {
    const std::optional<QByteArray> found = runToEnd(
        QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"), service},
        desktop);
    // A failed search and an empty result both count as no entry for that service.
    if (found && !found->trimmed().isEmpty()) entries << service;
  }
  return entries;
}
