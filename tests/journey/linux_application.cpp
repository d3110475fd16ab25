// SPDX-License-Identifier: GPL-3.0-or-later
#include "linux_application.h"

#include <sys/prctl.h>

#include <csignal>

QString LinuxApplication::start(const QProcessEnvironment& desktop) {
  if (!x11_.connected()) return QStringLiteral("no X display");
  window_ = 0;
  process_.setProcessEnvironment(desktop);
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Should the test end without its clean-up (QTest's watchdog aborts it), the application
  // ends too: left running it would hold ctest's output pipe, and the suite would wait for it.
  process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process_.start(program_, {});
  return process_.waitForStarted(30000) ? QString() : process_.errorString();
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
    if (found && !found->trimmed().isEmpty()) entries << service;
  }
  return entries;
}
