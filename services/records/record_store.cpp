// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_store.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>

#include "connection_options.h"
#include "mirlo/clock.h"
#include "mirlo/debug_log.h"
#include "mirlo/service/hundredths.h"

namespace mirlo::records {
namespace {
const QString kConnectionName = QStringLiteral("mirlo-records");

// Schema steps in order; a database at version n has run the first n. Written in the SQL
// that SQLite and PostgreSQL share.
const QList<QStringList> kMigrations = {
    {
        QStringLiteral("CREATE TABLE users (uid TEXT PRIMARY KEY, registered_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE TABLE swims (id TEXT PRIMARY KEY,"
                       " uid TEXT NOT NULL REFERENCES users (uid),"
                       " swim_date TEXT NOT NULL, kind TEXT NOT NULL, style TEXT NOT NULL,"
                       " distance INTEGER NOT NULL, split_seconds TEXT NOT NULL,"
                       " created_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX swims_by_user ON swims (uid, swim_date, created_at, id)"),
    },
    {
        // Kept with the user, so that the limit is checked (and held, under concurrent adds
        // from several instances) by updating one row rather than counting all of them.
        QStringLiteral("ALTER TABLE users ADD COLUMN swim_count INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("UPDATE users SET swim_count = (SELECT COUNT(*) FROM swims WHERE swims.uid = users.uid)"),
    },
};

// Statement and lock timeouts for a PostgreSQL session, each where nothing chose one: not the
// connection string (options='-c lock_timeout=...'), PGOPTIONS, nor the database's or the
// role's settings.
const QString kSessionTimeLimits = QStringLiteral(
    "SELECT set_config(name, wanted, false) FROM pg_settings"
    " JOIN (VALUES ('statement_timeout', '10s'), ('lock_timeout', '5s')) AS limits (name, wanted) USING (name)"
    " WHERE source = 'default'");

// PostgreSQL's query_canceled (a statement timeout) and lock_not_available (a lock timeout),
// SQLite's SQLITE_BUSY (its busy timeout; extended codes keep it in the low byte).
bool waitedTooLong(const QSqlError& error, bool postgres) {
  const QString code = error.nativeErrorCode();
  if (postgres)
    return code == u"57014" || code == u"55P03";
  return !code.isEmpty() && (code.toInt() & 0xff) == 5;
}

QSqlDatabase database() { return QSqlDatabase::database(kConnectionName, false); }

qint64 nowMs() { return Clock::instance().now().toMSecsSinceEpoch(); }

// Split times are kept as a JSON array of seconds with hundredths ("[31.05,65.57]").
QString splitsToText(const QList<qint64>& hundredths) {
  QJsonArray seconds;
  for (qint64 value : hundredths)
    seconds.append(service::hundredthsToSeconds(value));
  return QString::fromUtf8(QJsonDocument(seconds).toJson(QJsonDocument::Compact));
}

}  // namespace

std::unique_ptr<RecordStore> RecordStore::open(const DatabaseSettings& settings, int maxSwimsPerUser, QString& error) {
  const bool postgres = !settings.postgresConnection.isEmpty();
  QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                              kConnectionName);
  std::unique_ptr<RecordStore> store(new RecordStore(kConnectionName, postgres, maxSwimsPerUser));
  if (postgres) {
    // Qt's driver passes its connect options on to libpq: the whole connection string fits.
    db.setConnectOptions(withConnectionTimeLimits(settings.postgresConnection));
  } else {
    // A fresh scratch folder is fine: the file and its folder are made on first use.
    QDir().mkpath(QFileInfo(settings.sqliteFile).absolutePath());
    db.setDatabaseName(settings.sqliteFile);
  }
  if (!db.open()) {
    error = QStringLiteral("cannot open the database: %1").arg(db.lastError().text());
    return nullptr;
  }
  if (!store->limitWaits(error))
    return nullptr;
  if (!postgres) {
    // WAL: readers never wait for the writer. FULL: a commit is on disk before the answer.
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next() ||
        pragma.value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0) {
      error = QStringLiteral("cannot use a write-ahead log in %1").arg(settings.sqliteFile);
      return nullptr;
    }
    for (const char* setting : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON", "PRAGMA busy_timeout=5000"}) {
      if (!pragma.exec(QLatin1String(setting))) {
        error = QStringLiteral("%1 failed: %2").arg(QLatin1String(setting), pragma.lastError().text());
        return nullptr;
      }
    }
  }
  if (!store->migrate(error))
    return nullptr;
  return store;
}

RecordStore::RecordStore(QString connectionName, bool postgres, int maxSwimsPerUser)
    : connectionName_(std::move(connectionName)), postgres_(postgres), maxSwimsPerUser_(maxSwimsPerUser) {}

RecordStore::~RecordStore() {
  database().close();
  QSqlDatabase::removeDatabase(connectionName_);
}

bool RecordStore::limitWaits(QString& error) {
  if (!postgres_)
    return true;  // its busy timeout is set with the other pragmas
  QSqlQuery query(database());
  if (query.exec(kSessionTimeLimits))
    return true;
  error = QStringLiteral("cannot set the time limits: %1").arg(query.lastError().text());
  return false;
}

bool RecordStore::migrate(QString& error) {
  QSqlDatabase db = database();
  if (!db.transaction()) {
    error = db.lastError().text();
    return false;
  }
  QSqlQuery query(db);
  const auto fail = [&](const QSqlQuery& failed) {
    error = QStringLiteral("schema update failed: %1").arg(failed.lastError().text());
    db.rollback();
    return false;
  };
  // Several service instances may share one PostgreSQL database and start together.
  if (postgres_ && !query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(74717)")))
    return fail(query);
  if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) ||
      !query.exec(QStringLiteral("SELECT version FROM schema_version")))
    return fail(query);
  const bool hasVersion = query.next();
  const int version = hasVersion ? query.value(0).toInt() : 0;
  if (version > kMigrations.size()) {
    db.rollback();
    error = QStringLiteral("the database has schema version %1, newer than this service (%2)")
                .arg(version)
                .arg(kMigrations.size());
    return false;
  }
  for (int step = version; step < kMigrations.size(); ++step) {
    for (const QString& statement : kMigrations[step])
      if (!query.exec(statement))
        return fail(query);
  }
  query.prepare(hasVersion ? QStringLiteral("UPDATE schema_version SET version = ?")
                           : QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
  query.addBindValue(static_cast<int>(kMigrations.size()));
  if (!query.exec())
    return fail(query);
  if (!db.commit()) {
    error = db.lastError().text();
    return false;
  }
  return true;
}

bool RecordStore::ensureOpen() {
  QSqlDatabase db = database();
  if (db.isOpen())
    return true;
  QString error;
  if (db.open() && limitWaits(error))
    return true;
  debugLog(QStringLiteral("database: cannot reopen: %1").arg(error.isEmpty() ? db.lastError().text() : error));
  db.close();
  lastFailure_ = Failure::Unavailable;
  return false;
}

bool RecordStore::begin() {
  if (!ensureOpen())
    return false;
  if (database().transaction())
    return true;
  debugLog(QStringLiteral("database: cannot begin a transaction: %1").arg(database().lastError().text()));
  noteFailure(database().lastError());
  return false;
}

bool RecordStore::run(QSqlQuery& query) {
  // An error already there is from preparing the statement (PostgreSQL analyses it then, and
  // may give up waiting for a lock on its table): running it anyway would only hide that.
  if (!query.lastError().isValid() && query.exec())
    return true;
  debugLog(QStringLiteral("database: %1").arg(query.lastError().text()));
  noteFailure(query.lastError());
  // A PostgreSQL connection may have been lost; the next request opens a new one.
  if (postgres_ && query.lastError().type() == QSqlError::ConnectionError)
    database().close();
  return false;
}

bool RecordStore::commitOrRollBack(bool succeeded) {
  QSqlDatabase db = database();
  if (succeeded && db.commit())
    return true;
  if (succeeded) {
    debugLog(QStringLiteral("database: commit failed: %1").arg(db.lastError().text()));
    noteFailure(db.lastError());
  }
  db.rollback();
  return false;
}

void RecordStore::noteFailure(const QSqlError& error) {
  lastFailure_ = waitedTooLong(error, postgres_) ? Failure::TimedOut : Failure::Unavailable;
}

bool RecordStore::registerUser(const QString& uid) {
  if (!ensureOpen())
    return false;
  QSqlQuery query(database());
  query.prepare(QStringLiteral("INSERT INTO users (uid, registered_at) VALUES (?, ?) ON CONFLICT (uid) DO NOTHING"));
  query.addBindValue(uid);
  query.addBindValue(nowMs());
  return run(query);
}

RecordStore::Addition RecordStore::addSwim(const QString& uid, const Swim& swim, QString& id) {
  if (!begin())
    return Addition::Failed;
  const qint64 now = nowMs();
  // Registers uid and counts the swim in one statement; no row changes when uid is full.
  QSqlQuery user(database());
  user.prepare(QStringLiteral("INSERT INTO users (uid, registered_at, swim_count) VALUES (?, ?, 1)"
                              " ON CONFLICT (uid) DO UPDATE SET swim_count = users.swim_count + 1"
                              " WHERE users.swim_count < ?"));
  user.addBindValue(uid);
  user.addBindValue(now);
  user.addBindValue(maxSwimsPerUser_);
  if (!run(user)) {
    commitOrRollBack(false);
    return Addition::Failed;
  }
  if (user.numRowsAffected() == 0) {
    commitOrRollBack(false);
    return Addition::Full;
  }
  const QString newId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QSqlQuery insert(database());
  insert.prepare(QStringLiteral("INSERT INTO swims (id, uid, swim_date, kind, style, distance, split_seconds, created_at)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const QVariant& value : {QVariant(newId), QVariant(uid), QVariant(swim.date), QVariant(swim.kind),
                                QVariant(swim.style), QVariant(swim.distance),
                                QVariant(splitsToText(swim.splitHundredths)), QVariant(now)})
    insert.addBindValue(value);
  if (!commitOrRollBack(run(insert)))
    return Addition::Failed;
  id = newId;
  return Addition::Added;
}

std::optional<QList<ListedSwim>> RecordStore::swims(const QString& uid) {
  if (!ensureOpen())
    return std::nullopt;
  QSqlQuery query(database());
  query.setForwardOnly(true);
  // Newest first, so that a limit lowered after the swims were stored leaves out the oldest.
  query.prepare(QStringLiteral("SELECT id, swim_date, kind, style, distance, split_seconds FROM swims"
                               " WHERE uid = ? ORDER BY swim_date DESC, created_at DESC, id DESC LIMIT ?"));
  query.addBindValue(uid);
  query.addBindValue(maxSwimsPerUser_);
  if (!run(query))
    return std::nullopt;
  QList<ListedSwim> found;
  while (query.next()) {
    found.append(ListedSwim{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString(), query.value(4).toInt(), query.value(5).toString().toUtf8()});
  }
  std::reverse(found.begin(), found.end());
  return found;
}

RecordStore::Removal RecordStore::removeSwim(const QString& uid, const QString& id) {
  if (!begin())
    return Removal::Failed;
  QSqlQuery query(database());
  query.prepare(QStringLiteral("DELETE FROM swims WHERE id = ? AND uid = ?"));
  query.addBindValue(id);
  query.addBindValue(uid);
  bool ran = run(query);
  const int removed = ran ? query.numRowsAffected() : 0;
  if (removed > 0) {
    QSqlQuery count(database());
    count.prepare(QStringLiteral("UPDATE users SET swim_count = swim_count - 1 WHERE uid = ?"));
    count.addBindValue(uid);
    ran = run(count);
  }
  if (!commitOrRollBack(ran))
    return Removal::Failed;
  return removed > 0 ? Removal::Removed : Removal::NotFound;
}

}  // namespace mirlo::records
