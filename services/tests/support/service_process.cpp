// SPDX-License-Identifier: GPL-3.0-or-later
#include "service_process.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRegularExpression>

#include <sys/resource.h>

namespace mirlo::testing {

// Runs a service as a child process and learns its address from what it prints. launch() starts it
// on a port of the system's choosing, and waitUntilListening() gathers output until the announced
// address appears, which url() and port() then build on. Both output streams are merged into one
// buffer that output() goes on filling.
void ServiceProcess::limitDescriptors(int count) {
  // Runs in the child before the program is executed, so the test's own limit stays as it is. Only
  // the soft limit changes.
  process_.setChildProcessModifier([count] {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(count);
    setrlimit(RLIMIT_NOFILE, &limit);
  });
}

bool ServiceProcess::start(const QString& program, const QStringList& arguments) {
  return launch(program, arguments) && waitUntilListening();
}

bool ServiceProcess::launch(const QString& program, const QStringList& arguments) {
  // An earlier process is stopped first, and its output and address are cleared so that its old
  // announcement cannot match.
  stop();
  output_.clear();
  base_.clear();
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(program, arguments + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
  return process_.waitForStarted(10'000);
}

bool ServiceProcess::waitUntilListening() {
  static const QRegularExpression listening(QStringLiteral(R"(listening on (http://\S+))"));
  QDeadlineTimer deadline(20'000);
  while (!deadline.hasExpired()) {
    // An exited process counts as failed only when its output has been read to the end.
    if (process_.state() != QProcess::Running && !process_.bytesAvailable())
      return false;
    process_.waitForReadyRead(200);
    output_ += process_.readAll();
    const auto match = listening.match(QString::fromUtf8(output_));
    if (match.hasMatch()) {
      base_ = QUrl(match.captured(1));
      return true;
    }
  }
  return false;
}

int ServiceProcess::runToExit(const QString& program, const QStringList& arguments, QString* output) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // Also false when the program could not be started, so that gives -1 as well.
  if (!process.waitForFinished(20'000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  if (output)
    *output = QString::fromUtf8(process.readAll());
  // After a crash the exit code means nothing, so it is reported as -1.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString ServiceProcess::output() {
  output_ += process_.readAll();
  return QString::fromUtf8(output_);
}

void ServiceProcess::kill() {
  if (process_.state() == QProcess::NotRunning)
    return;
  process_.kill();
  process_.waitForFinished(10'000);
}

void ServiceProcess::stop() {
  if (process_.state() == QProcess::NotRunning)
    return;
  process_.terminate();
  if (!process_.waitForFinished(5'000))
    kill();
}

}  // namespace mirlo::testing
