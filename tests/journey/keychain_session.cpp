// SPDX-License-Identifier: GPL-3.0-or-later
#include "keychain_session.h"

#include <QtCore/QFile>

#include <sys/prctl.h>

#include <csignal>

KeychainSession::KeychainSession(QProcessEnvironment desktop) {
  // Should the test be killed, the bus ends with it and the keyring with the bus.
  bus_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  bus_.start(QStringLiteral("dbus-daemon"),
             {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
  if (!bus_.waitForStarted(30000) || !bus_.waitForReadyRead(30000)) {
    problem_ = QStringLiteral("the D-Bus session bus did not start: ") + bus_.errorString();
    return;
  }
  busAddress_ = QString::fromUtf8(bus_.readLine().trimmed());
  if (!runtime_.isValid() || !QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
    problem_ = QStringLiteral("no runtime folder for the keyring");
    return;
  }
  desktop.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
  desktop.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
  // A bare newline unlocks the new login keyring with an empty password, as the suite's session
  // does (scripts/test-session.sh); the daemon then leaves this process for the background.
  QProcess keyring;
  keyring.setProcessEnvironment(desktop);
  keyring.start(QStringLiteral("gnome-keyring-daemon"),
                {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
  keyring.write("\n");
  keyring.closeWriteChannel();
  if (!keyring.waitForFinished(30000) || keyring.exitStatus() != QProcess::NormalExit || keyring.exitCode() != 0)
    problem_ = QStringLiteral("the keyring did not start: ") + QString::fromUtf8(keyring.readAllStandardError());
}

KeychainSession::~KeychainSession() {
  bus_.kill();
  bus_.waitForFinished();
}
