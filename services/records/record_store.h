// SPDX-License-Identifier: GPL-3.0-or-later
// The swims of every user, in SQLite (one file, write-ahead log) or PostgreSQL through Qt SQL.
// Every write is one transaction, committed before the caller answers, so a swim that was
// acknowledged survives the service being killed. Each user keeps at most a set number of
// swims, so that no one can fill the store and every list answer stays bounded. No statement
// waits for ever (the service has one thread): PostgreSQL's have statement and lock timeouts,
// SQLite's a busy timeout.
#pragma once

#include <QtCore/QString>

#include <memory>
#include <optional>

#include "swim.h"

class QSqlError;
class QSqlQuery;

namespace mirlo::records {

struct DatabaseSettings {
  // A libpq connection string ("host=... dbname=... user=..."); empty for SQLite. The password
  // comes from PGPASSWORD or a password file, never from here.
  QString postgresConnection;
  QString sqliteFile;
};

class RecordStore {
public:
  // Opens the database and creates or migrates its schema; nothing (and error) on failure.
  static std::unique_ptr<RecordStore> open(const DatabaseSettings& settings, int maxSwimsPerUser, QString& error);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Each returns nothing / false when the database failed (already logged).

  // Registers uid; registering again changes nothing.
  bool registerUser(const QString& uid);
  enum class Addition { Added, Full, Failed };
  // Stores swim for uid (registering uid if needed) and sets id to its record ID, unless uid
  // already has the most swims allowed.
  Addition addSwim(const QString& uid, const Swim& swim, QString& id);
  // The swims of uid by date, then in the order they were added: at most the most allowed
  // (the newest), even if the limit was lowered after they were stored.
  std::optional<QList<ListedSwim>> swims(const QString& uid);
  int maxSwimsPerUser() const { return maxSwimsPerUser_; }

  enum class Removal { Removed, NotFound, Failed };
  // Removes the swim id only when it belongs to uid.
  Removal removeSwim(const QString& uid, const QString& id);

  // Why the last call that failed did: the database gave up on a statement that waited too
  // long (for a lock, or on a database that is overloaded), which may pass, or anything else.
  enum class Failure { Unavailable, TimedOut };
  Failure lastFailure() const { return lastFailure_; }

private:
  RecordStore(QString connectionName, bool postgres, int maxSwimsPerUser);
  bool limitWaits(QString& error);
  bool migrate(QString& error);
  bool ensureOpen();
  // Opens a transaction.
  bool begin();
  bool run(QSqlQuery& query);
  bool commitOrRollBack(bool succeeded);
  void noteFailure(const QSqlError& error);

  QString connectionName_;
  bool postgres_;
  int maxSwimsPerUser_;
  Failure lastFailure_ = Failure::Unavailable;
};

}  // namespace mirlo::records
