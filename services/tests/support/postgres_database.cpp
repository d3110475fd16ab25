// SPDX-License-Identifier: GPL-3.0-or-later
#include "postgres_database.h"

#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace mirlo::testing {
namespace {
// Creates and drops one test database through short-lived administrative connections, guided by
// the files a fixture leaves in its folder. create() reads the administrative connection string,
// runs its statements with it and derives the string for the new database. The stored name marks a
// database as owned, and drop() acts only while it is set.
const QString kAdminConnection = QStringLiteral("postgres-database-admin");

QString fixtureFile(const char* name) {
  return QString::fromLocal8Bit(qgetenv("MIRLO_TEST_POSTGRES")) + QLatin1Char('/') + QLatin1String(name);
}

// Runs statement on the cluster's maintenance database; its error text, empty on success.
QString runAsAdmin(const QString& admin, const QString& statement) {
  QString error;
  {
    // The inner block destroys the query and the handle before removeDatabase(), which needs a
    // connection nobody uses any more.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdminConnection);
    db.setConnectOptions(admin);
    if (!db.open()) {
      error = db.lastError().text();
    } else {
      QSqlQuery query(db);
      if (!query.exec(statement))
        error = query.lastError().text();
    }
  }
  QSqlDatabase::removeDatabase(kAdminConnection);
  return error;
}
}  // namespace

bool PostgresDatabase::requested() { return !qEnvironmentVariableIsEmpty("MIRLO_TEST_POSTGRES"); }

bool PostgresDatabase::create(const QString& name, QString& message, bool& skipped) {
  drop();
  skipped = false;
  QFile connection(fixtureFile("connection"));
  if (!connection.open(QIODevice::ReadOnly)) {
    QFile skip(fixtureFile("skip"));
    skipped = skip.open(QIODevice::ReadOnly);
    // ctest counts a test that says "no PostgreSQL cluster: " as skipped (CMakeLists.txt).
    message = skipped ? QStringLiteral("no PostgreSQL cluster: ") + QString::fromUtf8(skip.readAll().trimmed())
                      : QStringLiteral("the PostgreSQL fixture left neither a connection nor a reason");
    return false;
  }
  admin_ = QString::fromUtf8(connection.readAll().trimmed());
  // The name goes into the SQL unquoted, where PostgreSQL folds it to lower case, but unchanged
  // into the connection string. It must therefore be a plain lower-case identifier.
  for (const QString& statement : {QStringLiteral("DROP DATABASE IF EXISTS ") + name,
                                   QStringLiteral("CREATE DATABASE ") + name}) {
    message = runAsAdmin(admin_, statement);
    if (!message.isEmpty())
      return false;
  }
  // Set only once both statements succeeded, so a failed create() leaves nothing for drop() to do.
  name_ = name;
  connection_ = admin_;
  // For a database named swims, "dbname=postgres" becomes "dbname=swims" and the other settings
  // stay.
  connection_.replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=") + name);
  return true;
}

void PostgresDatabase::drop() {
  if (name_.isEmpty())
    return;
  // WITH (FORCE): a service killed mid-test may leave its connection behind for a moment.
  runAsAdmin(admin_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
  name_.clear();
  connection_.clear();
}

}  // namespace mirlo::testing
