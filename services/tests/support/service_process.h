// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one of the service executables for a test: waits until it announces its address on
// standard output, and stops it (politely or with SIGKILL).
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace mirlo::testing {

class ServiceProcess {
public:
  ServiceProcess() = default;
  ~ServiceProcess() { stop(); }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // Launches from now on with the descriptor limit (RLIMIT_NOFILE) lowered to count, as
  // "ulimit -n count" would.
  void limitDescriptors(int count);
  // Starts program with arguments (plus "--port 0") and waits up to 20 s for its
  // "listening on" line. False (see output()) when it exits or stays silent.
  bool start(const QString& program, const QStringList& arguments);
  // The two halves of start(), so that several services can be started at the same moment.
  bool launch(const QString& program, const QStringList& arguments);
  bool waitUntilListening();
  // Runs program to its end (it is expected to refuse to start); its exit code, or -1.
  static int runToExit(const QString& program, const QStringList& arguments, QString* output = nullptr);

  qint64 processId() const { return process_.processId(); }
  QUrl url(const QString& path) const { return base_.resolved(QUrl(path)); }
  quint16 port() const { return static_cast<quint16>(base_.port()); }
  // Everything it wrote so far, both streams.
  QString output();

  void kill();  // SIGKILL, as a crash or power cut would
  void stop();  // SIGTERM, then SIGKILL if it lingers

private:
  QProcess process_;
  QUrl base_;
  QByteArray output_;
};

}  // namespace mirlo::testing
