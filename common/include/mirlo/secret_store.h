// SPDX-License-Identifier: GPL-3.0-or-later
// Secrets (tokens) in the operating system's protected storage for the current user: the
// Secret Service on Linux, the Credential Manager on Windows. Never a plain file.
#pragma once

#include <QtCore/QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirlo {

class SecretStore {
public:
  enum class Status { Ok, NotFound, Unavailable };

  struct ReadResult {
    Status status;
    QByteArray secret;  // empty unless status is Ok
    QString error;      // why the store could not be used; never contains the secret
  };

  // service groups the entries of one component ("mirlo.firebase", "mirlo.google-sign-in").
  explicit SecretStore(QString service);

  QCoro::Task<ReadResult> read(QString key) const;
  // Returns an error text, or nothing on success.
  QCoro::Task<std::optional<QString>> write(QString key, QByteArray secret) const;
  // Removing an entry that does not exist succeeds.
  QCoro::Task<std::optional<QString>> remove(QString key) const;

  const QString& service() const { return service_; }

private:
  QString service_;
};

// The keychain behind every SecretStore: the system's own unless a test installed another (one
// that never answers, say), as with the clock.
class Keychain {
public:
  virtual ~Keychain() = default;

  virtual QCoro::Task<SecretStore::ReadResult> read(QString service, QString key) = 0;
  virtual QCoro::Task<std::optional<QString>> write(QString service, QString key, QByteArray secret) = 0;
  virtual QCoro::Task<std::optional<QString>> remove(QString service, QString key) = 0;

  // The process-wide keychain.
  static Keychain& instance();
  // Installs keychain (not owned) as the process-wide one; nullptr restores the system's.
  static void setInstance(Keychain* keychain);
};

}  // namespace mirlo
