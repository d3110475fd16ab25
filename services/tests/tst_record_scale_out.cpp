// SPDX-License-Identifier: GPL-3.0-or-later
// Three record services on one PostgreSQL database, as behind a load balancer: they start at
// the same moment (the schema is created once), clients add, list and delete swims of the same
// users through all three at once, and one of them is killed with SIGKILL in the middle of it.
// Needs the PostgreSQL cluster fixture.
#include <mirlo/testing/test_path.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>

#include <array>

#include "support/concurrent_clients.h"
#include "support/http.h"
#include "support/postgres_database.h"
#include "support/service_process.h"
#include "support/tokens.h"

using namespace mirlo::testing;

namespace {
const QString kProject = QStringLiteral("demo-mirlos");
constexpr int kInstances = 3;
using Instances = std::array<ServiceProcess, kInstances>;

QStringList serviceArguments(const PostgresDatabase& database) {
  return {QStringLiteral("--mode"), QStringLiteral("emulator"), QStringLiteral("--project"), kProject,
          QStringLiteral("--postgres"), database.connection()};
}

// Every process is running before any is waited for, so that they open the database together.
QString startTogether(Instances& instances, const PostgresDatabase& database) {
  for (ServiceProcess& instance : instances)
    if (!instance.launch(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), serviceArguments(database)))
      return QStringLiteral("could not run the record service");
  for (ServiceProcess& instance : instances)
    if (!instance.waitUntilListening())
      return instance.output();
  return {};
}

QList<QUrl> addresses(Instances& instances) {
  QList<QUrl> bases;
  for (ServiceProcess& instance : instances)
    bases.append(instance.url(QStringLiteral("/")));
  return bases;
}

QStringList usersOf(const char* test) {
  QStringList users;
  for (int i = 0; i < 4; ++i)
    users.append(QStringLiteral("%1-swimmer-%2").arg(QLatin1String(test)).arg(i));
  return users;
}
}  // namespace

class RecordScaleOutTest : public QObject {
  Q_OBJECT

private:
  PostgresDatabase database_;
  Instances instances_;

  // After the load: each user's list is the same from every instance given, and holds exactly
  // the swims the clients must expect.
  void verifyStored(const ClientOutcome& outcome, const QList<QUrl>& bases) {
    for (auto user = outcome.users.cbegin(); user != outcome.users.cend(); ++user) {
      const QByteArray token = unsignedToken(idTokenClaims(user.key(), kProject));
      QJsonArray first;
      for (const QUrl& base : bases) {
        const HttpReply reply =
            httpGet(base.resolved(QUrl(QStringLiteral("/user/records/see/"))), {{"firebase-id-token", token}});
        QCOMPARE(reply.status, 200);
        const QJsonArray rows = reply.json().object().value(QStringLiteral("data")).toArray();
        if (base == bases.first())
          first = rows;
        QCOMPARE(rows, first);
      }
      const QString problem = user->checkListing(first);
      QVERIFY2(problem.isEmpty(), qPrintable(user.key() + QStringLiteral(": ") + problem));
    }
  }

private slots:
  void initTestCase() {
    QString message;
    bool skipped = false;
    if (!database_.create(QStringLiteral("mirlo_scale_%1").arg(QCoreApplication::applicationPid()), message, skipped)) {
      if (skipped)
        QSKIP(qPrintable(message));
      QFAIL(qPrintable(message));
    }
    const QString failure = startTogether(instances_, database_);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void cleanupTestCase() {
    for (ServiceProcess& instance : instances_)
      instance.stop();
    database_.drop();
  }

  // Without the lock around schema creation, simultaneous CREATE TABLEs collide in PostgreSQL's
  // catalogue and all but one service exit; a few fresh databases give the race its chances.
  void simultaneousStartsCreateTheSchemaOnce() {
    for (int round = 0; round < 3; ++round) {
      PostgresDatabase database;
      QString message;
      bool skipped = false;
      QVERIFY2(database.create(QStringLiteral("mirlo_scale_start_%1").arg(round), message, skipped), qPrintable(message));
      Instances instances;
      const QString failure = startTogether(instances, database);
      QVERIFY2(failure.isEmpty(), qPrintable(failure));
      for (ServiceProcess& instance : instances)
        instance.stop();
      {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("schema"));
        db.setConnectOptions(database.connection());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("SELECT COUNT(*) FROM schema_version")), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
      }
      QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    }
  }

  void clientsThroughEveryInstanceSeeOneStore() {
    const QList<QUrl> bases = addresses(instances_);
    ConcurrentClients clients(bases, usersOf("shared"), kProject);
    const ClientOutcome outcome = clients.run(600);
    QVERIFY2(outcome.failures.isEmpty(), qPrintable(outcome.failures.join(QLatin1Char('\n'))));
    QCOMPARE(outcome.unanswered, 0);
    verifyStored(outcome, bases);
  }

  // The last instance is killed while requests to it are in flight; the clients then leave it
  // out, as a load balancer would.
  void killedInstanceLosesNothingAcknowledged() {
    const QList<QUrl> bases = addresses(instances_);
    ConcurrentClients clients(bases, usersOf("killed"), kProject);
    clients.killDuring(kInstances - 1, 300, [this] { instances_[kInstances - 1].kill(); });
    const ClientOutcome outcome = clients.run(600);
    QVERIFY2(outcome.failures.isEmpty(), qPrintable(outcome.failures.join(QLatin1Char('\n'))));
    qInfo("killed with %d requests written to it and not answered; %d requests unanswered by it, %d answered "
          "after it",
          outcome.inFlightAtKill, outcome.unanswered, outcome.answeredAfterKill);
    QVERIFY2(outcome.inFlightAtKill > 0, "the instance was killed with no request under way");
    QVERIFY2(outcome.answeredAfterKill > 100, "the surviving instances went on serving");
    verifyStored(outcome, bases.first(kInstances - 1));
  }
};

QTEST_GUILESS_MAIN(RecordScaleOutTest)
#include "tst_record_scale_out.moc"
