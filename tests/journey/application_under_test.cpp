// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_under_test.h"

#include "linux_application.h"
#include "wine_application.h"

#include <mirlo/testing/test_path.h>

#include <sys/prctl.h>

#include <csignal>

// Holds what the Linux and the Wine application share: the choice between them by the program's
// name, and the single QProcess that is started, read and ended here. Problems come back as text,
// with an empty string for success.
std::unique_ptr<ApplicationUnderTest> ApplicationUnderTest::fromEnvironment() {
  const QString program = qEnvironmentVariable("MIRLO_JOURNEY_PROGRAM", mirlo::testing::testPath("MIRLO_EXECUTABLE"));
  if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) return std::make_unique<WineApplication>(program);
  return std::make_unique<LinuxApplication>(program);
}

QString ApplicationUnderTest::startProcess(const QString& program, const QStringList& arguments,
                                          const QProcessEnvironment& desktop) {
  process_.setProcessEnvironment(desktop);
  // Standard error goes straight to the test's own, which leaves only standard output for
  // takeOutput().
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Should the test end without its clean-up (QTest's watchdog aborts it), the application
  // ends too: left running it would hold ctest's output pipe, and the suite would wait for it.
  process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process_.start(program, arguments);
  return process_.waitForStarted(30000) ? QString() : process_.errorString();
}

void ApplicationUnderTest::kill() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished();
}

QString ApplicationUnderTest::endProblem(int timeoutMs) {
  if (!process_.waitForFinished(timeoutMs)) return QStringLiteral("the application did not end after its window closed");
  // Checked before the exit code, which means nothing after a crash.
  if (process_.exitStatus() != QProcess::NormalExit) return QStringLiteral("the application crashed");
  if (process_.exitCode() != 0) return QStringLiteral("the application ended with %1").arg(process_.exitCode());
  return {};
}

QByteArray ApplicationUnderTest::takeOutput() {
  // A zero timeout collects what already waits in the pipe without blocking, even if no event loop
  // has run.
  process_.waitForReadyRead(0);
  return process_.readAllStandardOutput();
}

std::optional<QByteArray> runToEnd(const QString& program, const QStringList& arguments,
                                   const QProcessEnvironment& environment) {
  QProcess helper;
  helper.setProcessEnvironment(environment);
  helper.start(program, arguments);
  // A helper that cannot start fails here too. One still running after a minute is killed when the
  // QProcess is destroyed.
  if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
    return std::nullopt;
  return helper.readAllStandardOutput();
}
