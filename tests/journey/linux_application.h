// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux program as its own process: its X window found by its process ID, closed as a
// window manager closes it, its secrets in the desktop's Secret Service.
#pragma once

#include "application_under_test.h"
#include "x11_windows.h"

class LinuxApplication : public ApplicationUnderTest {
public:
  explicit LinuxApplication(QString program) : program_(std::move(program)) {}

  bool usesDesktopKeychain() const override { return true; }
  QString forgetEarlierPeople(const QProcessEnvironment&) override { return {}; }  // a new home each time
  QString start(const QProcessEnvironment& desktop) override;
  std::optional<ShownWindow> shownWindow() override;
  void close() override;
  QStringList keychainEntries(const QProcessEnvironment& desktop) override;

private:
  QString program_;
  X11Windows x11_;
  quint32 window_ = 0;
};
