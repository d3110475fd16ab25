// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop's own keychain: a private D-Bus session bus with an unlocked login keyring on it
// (gnome-keyring-daemon, the Secret Service), its files in the desktop's home. A journey's
// application reaches it through DBUS_SESSION_BUS_ADDRESS, so nothing one journey leaves in its
// keychain (a Google sign-in's tokens after a failure) lets the next one's sign-in skip the
// browser.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

class KeychainSession {
public:
  // Starts the bus and the keyring, for a desktop whose environment is given (its HOME and
  // XDG_DATA_HOME keep the keyring's files).
  explicit KeychainSession(QProcessEnvironment desktop);
  // Ends the bus; the keyring ends with it.
  ~KeychainSession();

  // Why the keychain could not be started; empty when it runs.
  const QString& problem() const { return problem_; }
  // The bus's address, for DBUS_SESSION_BUS_ADDRESS.
  const QString& busAddress() const { return busAddress_; }

private:
  QTemporaryDir runtime_;  // XDG_RUNTIME_DIR: the keyring's control socket, a short path
  QProcess bus_;
  QString busAddress_;
  QString problem_;
};
