// SPDX-License-Identifier: GPL-3.0-or-later
// The program a journey drives, and how: the Linux program as a process of its own, or the
// Windows program under Wine. Either way the journey gets the same things from it: where its
// window's content is on the X display, its debug log (standard output), its end and exit code,
// and what it keeps in the keychain.
#pragma once

#include "screen_reader.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

struct ShownWindow {
  ScreenArea area;
  QSize size;  // of the content
  QString title;
};

class ApplicationUnderTest {
public:
  // MIRLO_JOURNEY_PROGRAM names the program (a Windows one, *.exe, runs under Wine); by default
  // the staged Linux program.
  static std::unique_ptr<ApplicationUnderTest> fromEnvironment();
  virtual ~ApplicationUnderTest() = default;

  // Whether the desktop needs a keychain session of its own (the Linux program's Secret
  // Service); a Windows program keeps its secrets in Wine's Credential Manager.
  virtual bool usesDesktopKeychain() const = 0;
  // Forgets what earlier people left where the desktop's home does not hold it. Returns a
  // problem, or nothing.
  virtual QString forgetEarlierPeople(const QProcessEnvironment& desktop) = 0;

  // Starts the program on the desktop whose environment is given. Returns a problem, or nothing.
  virtual QString start(const QProcessEnvironment& desktop) = 0;
  // The program's window once it is shown.
  virtual std::optional<ShownWindow> shownWindow() = 0;
  // Closes the window as its close button does.
  virtual void close() = 0;
  // Ends the program and anything it started, at once.
  virtual void kill();

  bool running() const { return process_.state() == QProcess::Running; }
  // Waits for the program's end: why it was not a clean one (in time, exit code 0), or nothing.
  QString endProblem(int timeoutMs);
  // What it wrote to standard output (its debug log) since the last call.
  QByteArray takeOutput();
  // MIRLO's keychain entries: the services that hold some (Secret Service), or the credentials'
  // target names (Credential Manager: QtKeychain names them by key alone).
  virtual QStringList keychainEntries(const QProcessEnvironment& desktop) = 0;

protected:
  // Starts program on the desktop; it ends with the test, should the test end without its
  // clean-up. Returns a problem, or nothing.
  QString startProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& desktop);

  QProcess process_;
};

// Runs a helper program to its end; its standard output, or nothing when it failed.
std::optional<QByteArray> runToEnd(const QString& program, const QStringList& arguments,
                                   const QProcessEnvironment& environment);
