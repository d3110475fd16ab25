// SPDX-License-Identifier: GPL-3.0-or-later
// The record service over real HTTP in emulator mode: every endpoint, the add body's checks,
// refused tokens, one user never reaching another's swims, bounded bodies and swims per user,
// bodies on one kept-alive connection, swims that survive SIGKILL, and a database that keeps
// requests waiting. Runs against SQLite, or against PostgreSQL when MIRLO_TEST_POSTGRES names the
// folder of a running test cluster.
#include <mirlo/testing/test_path.h>

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>

#include "support/http.h"
#include "support/postgres_database.h"
#include "support/raw_connection.h"
#include "support/service_process.h"
#include "support/tokens.h"

using namespace mirlo::testing;

namespace {
// Goes into the token claims and into the --project argument, and the two have to agree: a token
// whose aud names another project gets a 401. The name must keep its "demo-" start, because
// emulator mode refuses to start for a project such as "mirlos".
const QString kProject = QStringLiteral("demo-mirlos");
using Lap = std::array<const char*, 3>;

// Differs between users only by uid, so a test acts as several people simply by passing other
// names. The token is unsigned and therefore of use only against a service started with --mode
// emulator.
QByteArray tokenOf(const QString& uid) { return unsignedToken(idTokenClaims(uid, kProject)); }

// An empty token still yields a header, which is a different request from sending no header at
// all; refusedTokensTouchNothing covers both.
Headers withToken(const QByteArray& token) { return {{QByteArrayLiteral("firebase-id-token"), token}}; }

// The add body exactly as the application writes it: 30 lap rows, the unused ones empty.
QJsonObject addBody(const QList<Lap>& laps, const char* distance = "100m", const char* date = "2023/09/05",
                    const char* style = "01", const char* type = "02") {
  // 30 rows are what the longest distance needs: 1500 m in laps of 50 m. The number of rows stays
  // 30 for shorter swims too, and the service refuses a body with 29.
  QJsonArray grid;
  for (int i = 0; i < 30; ++i) {
    // Texts, not numbers, even for digits: the service refuses a row of JSON numbers. Laps past
    // the 30th would be dropped silently by the loop.
    const Lap lap = i < laps.size() ? laps[i] : Lap{"", "", ""};
    grid.append(QJsonArray{QLatin1String(lap[0]), QLatin1String(lap[1]), QLatin1String(lap[2])});
  }
  return {{QStringLiteral("date"), QLatin1String(date)},
          {QStringLiteral("distance"), QLatin1String(distance)},
          {QStringLiteral("lapTime"), grid},
          {QStringLiteral("style"), QLatin1String(style)},
          {QStringLiteral("type"), QLatin1String(type)}};
}

QByteArray encoded(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// Two laps for the default 100 m, as times since the start and not per lap: 0:31.05 at 50 m, then
// 1:05.57 at 100 m. Tests that need one wrong or extra member copy this object and change the
// copy.
const QJsonObject kValidBody = addBody({{"0", "31", "5"}, {"1", "05", "57"}});

// A second session on the service's database (a PostgreSQL connection string or a SQLite
// file) that holds the users table for writing until it is destroyed.
class UsersLocked {
public:
  // Does not throw: the caller must check that error() is empty before relying on the lock. The
  // connection name is a constant, so just one instance may exist at a time; a second would
  // replace the first one's connection.
  UsersLocked(bool postgres, const QString& database) {
    QSqlDatabase other =
        QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), kConnection);
    // The PostgreSQL string is passed whole as connect options, which Qt's driver hands on to
    // libpq, so it needs no splitting into host, user and port. SQLite takes the file as its
    // database name.
    if (postgres)
      other.setConnectOptions(database);
    else
      other.setDatabaseName(database);
    if (!other.open()) {
      error_ = other.lastError().text();
      return;
    }
    QSqlQuery query(other);
    // LOCK TABLE works only inside a transaction, hence the BEGIN. EXCLUSIVE mode blocks writers
    // but still lets plain SELECTs through. SQLite has no table locks of this kind: BEGIN
    // IMMEDIATE takes the write lock of the whole file at once, where a plain BEGIN would wait for
    // the first write.
    const QStringList statements = postgres ? QStringList{QStringLiteral("BEGIN"),
                                                          QStringLiteral("LOCK TABLE users IN EXCLUSIVE MODE")}
                                            : QStringList{QStringLiteral("BEGIN IMMEDIATE")};
    for (const QString& statement : statements)
      if (!query.exec(statement))
        error_ = query.lastError().text();
  }
  ~UsersLocked() {
    // The false keeps Qt from reopening the connection if the constructor could not open it. The
    // handle is a temporary that is gone by the next statement, as removeDatabase() requires that
    // no QSqlDatabase or QSqlQuery still uses the connection.
    QSqlDatabase::database(kConnection, false).close();  // ends the transaction and its lock
    QSqlDatabase::removeDatabase(kConnection);
  }
  // A copy would close the shared connection in its own destructor and so release the lock while
  // the first object still counts on it.
  UsersLocked(const UsersLocked&) = delete;
  UsersLocked& operator=(const UsersLocked&) = delete;
  QString error() const { return error_; }

private:
  inline static const QString kConnection = QStringLiteral("users-locked");
  QString error_;
};

// Laps of 30 s each for a distance in metres.
QList<Lap> evenLaps(int distance) {
  // A Lap holds bare char pointers, so their texts must outlive this call. When the list grows it
  // moves the QByteArray objects but not their heap data, which is why a pointer taken before a
  // later append stays valid.
  static QList<QByteArray> texts;  // keeps the strings alive for the Lap pointers
  QList<Lap> laps;
  // Times add up from the start: lap 3 gives minutes 3 / 2 = 1 and seconds "30", which is 90 s,
  // and lap 30 gives 15 minutes and "0", which is 900 s. Odd laps end on the half minute, even
  // ones on the full minute.
  for (int lap = 1; lap <= distance / 50; ++lap) {
    texts.append(QByteArray::number(lap / 2));
    const char* minutes = texts.last().constData();
    texts.append(lap % 2 ? "30" : "0");
    laps.append(Lap{minutes, texts.last().constData(), "0"});
  }
  return laps;
}
}  // namespace

class RecordServiceTest : public QObject {
  Q_OBJECT

private:
  // Declared before service_ and so destroyed after it: the folder holding the SQLite file
  // outlives the process object that works on it. QTemporaryDir replaces the XXXXXX, so runs
  // sharing one scratch folder do not meet.
  QTemporaryDir scratch_{(mirlo::testing::testPath("MIRLO_TEST_SCRATCH") + QStringLiteral("/records-XXXXXX"))};
  // Set once in initTestCase as an option and its value. The value has to stay last, since
  // requestsStuckBehindALockGiveUp extends it and opens its own session with it.
  QStringList databaseArguments_;
  PostgresDatabase postgres_;
  // One process serves most of the tests, and its database is not emptied between them. Tests stay
  // apart by using different users, see uid().
  ServiceProcess service_;

  QUrl url(const char* path) const { return service_.url(QLatin1String(path)); }
  HttpReply add(const QString& uid, const QByteArray& body) {
    return httpPost(url("/user/records/add_m/"), body, withToken(tokenOf(uid)));
  }
  // Takes a QJsonValue and returns the whole reply, so that callers can compare the status and the
  // body of a refusal.
  HttpReply remove(const QString& uid, const QJsonValue& id) {
    return httpPost(url("/user/records/delete/"), encoded({{QStringLiteral("request"), id}}), withToken(tokenOf(uid)));
  }
  // A failed listing comes back as an empty array, just like a user without swims; the warning is
  // what tells them apart in the log. Each row is [date, kind, style, distance, splits, id], so
  // tests read the ID at index 5.
  QJsonArray rows(const QString& uid) {
    const HttpReply reply = httpGet(url("/user/records/see/"), withToken(tokenOf(uid)));
    if (reply.status != 200)
      qWarning() << "listing failed:" << reply.status << reply.body;
    return reply.json().object().value(QStringLiteral("data")).toArray();
  }
  // Returns the ID the service gave to the new swim, or an empty string with a warning if the add
  // was refused.
  QString addValid(const QString& uid) {
    const HttpReply reply = add(uid, encoded(kValidBody));
    if (reply.status != 200)
      qWarning() << "adding failed:" << reply.status << reply.body;
    return reply.json().object().value(QStringLiteral("id")).toString();
  }
  // Gives each test function and data row users of its own in the shared database, for example
  // "everyDistanceKeepsItsLaps-100-swimmer". Without data rows the tag is null and its place stays
  // empty, as in "deletingOwnSwim--swimmer". Tests may therefore expect exact row counts without
  // cleaning up first.
  static QString uid(const char* name) {
    return QStringLiteral("%1-%2-%3").arg(QLatin1String(QTest::currentTestFunction()),
                                          QLatin1String(QTest::currentDataTag()), QLatin1String(name));
  }
  // The database value comes last; callers that add options append them after it, except where
  // they mean to edit that value.
  QStringList serviceArguments() const {
    return QStringList{QStringLiteral("--mode"), QStringLiteral("emulator"), QStringLiteral("--project"), kProject} +
           databaseArguments_;
  }

private slots:
  // Qt Test runs this before the other slots, and a failure or skip here keeps them from running,
  // so none of them checks again that the service is up.
  void initTestCase() {
    QVERIFY(scratch_.isValid());
    if (PostgresDatabase::requested()) {
      QString message;
      bool skipped = false;
      // The process ID in the name lets several runs use one cluster at the same time. create()
      // tells a run that has to be skipped from a real failure, and both carry their reason in
      // message.
      if (!postgres_.create(QStringLiteral("mirlo_test_%1").arg(QCoreApplication::applicationPid()), message, skipped)) {
        if (skipped)
          QSKIP(qPrintable(message));
        QFAIL(qPrintable(message));
      }
      databaseArguments_ = {QStringLiteral("--postgres"), postgres_.connection()};
    } else {
      databaseArguments_ = {QStringLiteral("--database"), scratch_.filePath(QStringLiteral("records.sqlite"))};
    }
    // The service's own output becomes the failure message, as it is the one place where a failed
    // start explains itself.
    QVERIFY2(service_.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), serviceArguments()), qPrintable(service_.output()));
  }

  void testClusterAdmitsOnlyItsOwner() {
    if (!PostgresDatabase::requested())
      QSKIP("no PostgreSQL cluster in this run");
    // The cluster trusts whoever reaches its socket: only its owner may enter the folder.
    static const QRegularExpression host(QStringLiteral(R"((?:^|\s)host=(\S+))"));
    // For libpq a host that is a path names the folder of the Unix socket. The pattern wants a
    // blank or the start before "host=", so no longer key ending in these letters matches. Without
    // a match captured(1) is empty, isDir() is false and the next check fails with the connection
    // string as its message.
    const QFileInfo folder(host.match(postgres_.connection()).captured(1));
    QVERIFY2(folder.isDir(), qPrintable(postgres_.connection()));
    const QFile::Permissions others{QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup,
                                    QFile::ReadOther, QFile::WriteOther, QFile::ExeOther};
    // No bit of group or others may be set: a folder with mode 0700 passes, one with 0750 fails.
    QCOMPARE(folder.permissions() & others, QFile::Permissions());
  }

  // The service goes first because PostgreSQL refuses a plain DROP DATABASE while sessions are
  // still connected to it.
  void cleanupTestCase() {
    service_.stop();
    postgres_.drop();
  }

  void registeringIsIdempotent() {
    // The second round registers a user who already exists, which has to look the same to the
    // client as the first.
    for (int i = 0; i < 2; ++i) {
      const HttpReply reply = httpGet(url("/user/records/new/"), withToken(tokenOf(uid("swimmer"))));
      QCOMPARE(reply.status, 200);
      QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));
    }
    QCOMPARE(rows(uid("swimmer")), QJsonArray());
  }

  void listingBeforeRegisteringIsEmpty() {
    const HttpReply reply = httpGet(url("/user/records/see/"), withToken(tokenOf(uid("newcomer"))));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));
    // Compares the whole object, so an extra member would fail too. The parentheses around the
    // expected value keep the macro from taking commas inside the braces as argument separators.
    QCOMPARE(reply.json().object(), (QJsonObject{{QStringLiteral("data"), QJsonArray()}}));
  }

  void addedSwimIsListedAsARow() {
    // Rows past the distance may hold anything the form kept; they are not part of the swim.
    QJsonObject body = addBody({{"0", "31", "5"}, {"1", "05", "57"}, {"9", "99", "99"}}, "100m", "2024/02/29", "04", "01");
    // 100 m has two laps, so the third row, 9:99.99, has to be dropped and not refused. 29
    // February 2024 is a real day; refusedAddBodies has its counterpart in 2023, which is not a
    // leap year.
    const HttpReply added = add(uid("swimmer"), encoded(body));
    QCOMPARE(added.status, 200);
    QCOMPARE(added.contentType, QByteArray("application/json; charset=utf-8"));
    const QString id = added.json().object().value(QStringLiteral("id")).toString();
    QVERIFY(!id.isEmpty());
    // Hundredths "5" are 0.05 s; the row is [date, kind, style, distance, splits, id].
    // One row, built by append: a braced QJsonArray holding one QJsonArray is a copy of it for
    // clang, not an array around it.
    QJsonArray expected;
    // Minutes, seconds and hundredths become seconds: 0 * 60 + 31 + 0.05 = 31.05 and 1 * 60 + 5 +
    // 0.57 = 65.57. The distance comes back as the number 100, although it was sent as "100m".
    expected.append(QJsonArray{QStringLiteral("2024/02/29"), QStringLiteral("01"), QStringLiteral("04"), 100,
                               QJsonArray{31.05, 65.57}, id});
    QCOMPARE(rows(uid("swimmer")), expected);
    // Parsing hides how a number was written: 31.050000000000001 reads as the same double as
    // 31.05. The raw bytes show that the client gets the short form.
    const HttpReply raw = httpGet(url("/user/records/see/"), withToken(tokenOf(uid("swimmer"))));
    QVERIFY2(raw.body.contains("[31.05,65.57]"), raw.body.constData());
  }

  void everyDistanceKeepsItsLaps_data() {
    QTest::addColumn<int>("distance");
    // Covers both ends of the lap grid: 50 m uses one row and 1500 m uses all 30.
    for (int distance : {50, 100, 200, 400, 800, 1500})
      QTest::newRow(QByteArray::number(distance).constData()) << distance;
  }
  void everyDistanceKeepsItsLaps() {
    QFETCH(int, distance);
    // A named variable, because addBody takes a bare pointer into it.
    const QByteArray entry = QByteArray::number(distance) + 'm';
    QCOMPARE(add(uid("swimmer"), encoded(addBody(evenLaps(distance), entry.constData()))).status, 200);
    const QJsonArray row = rows(uid("swimmer")).at(0).toArray();
    QCOMPARE(row.at(3).toInt(), distance);
    const QJsonArray splits = row.at(4).toArray();
    // Has to come before last(), which needs a non-empty array; a failed QCOMPARE leaves the
    // function.
    QCOMPARE(splits.size(), distance / 50);
    // The last split is the time of the whole swim, not of its last lap: for 1500 m it is 30 * 30
    // = 900 s.
    QCOMPARE(splits.last().toDouble(), 30.0 * (distance / 50));
  }

  // Minutes are not limited to 59 and do not roll over into hours: 62 * 60 + 5 + 0.10 = 3725.1 s.
  void longSwimsKeepCountingMinutes() {
    QCOMPARE(add(uid("swimmer"), encoded(addBody({{"62", "5", "10"}}, "50m"))).status, 200);
    QCOMPARE(rows(uid("swimmer")).at(0).toArray().at(4).toArray(), (QJsonArray{3725.1}));
  }

  void refusedAddBodies_data() {
    QTest::addColumn<QByteArray>("body");
    // Spoils a single member of a valid body, so the refusal can only come from that member. An
    // Undefined value stands for leaving the member out.
    const auto changed = [](const char* member, const QJsonValue& value) {
      QJsonObject body = kValidBody;
      if (value.isUndefined())
        body.remove(QLatin1String(member));
      else
        body.insert(QLatin1String(member), value);
      return encoded(body);
    };
    // Keeps the valid date, distance, style and type and replaces the laps alone. The distance is
    // 100 m, so exactly the first two rows count.
    const auto laps = [](const QList<Lap>& rows) { return encoded(addBody(rows)); };
    QTest::newRow("date missing") << changed("date", QJsonValue::Undefined);
    // Has the right pattern but names no day of the calendar, so a check of the digits alone would
    // let it through.
    QTest::newRow("date not a day") << changed("date", QStringLiteral("2023/02/29"));
    QTest::newRow("date with dashes") << changed("date", QStringLiteral("2023-09-05"));
    QTest::newRow("date unpadded") << changed("date", QStringLiteral("2023/9/5"));
    QTest::newRow("date as number") << changed("date", 20230905);
    QTest::newRow("distance not an entry") << changed("distance", QStringLiteral("75m"));
    QTest::newRow("distance as number") << changed("distance", 100);
    QTest::newRow("distance without unit") << changed("distance", QStringLiteral("100"));
    QTest::newRow("style 06") << changed("style", QStringLiteral("06"));
    QTest::newRow("style 1") << changed("style", QStringLiteral("1"));
    QTest::newRow("style as number") << changed("style", 1);
    QTest::newRow("type 04") << changed("type", QStringLiteral("04"));
    QTest::newRow("type empty") << changed("type", QString());
    QTest::newRow("lapTime missing") << changed("lapTime", QJsonValue::Undefined);
    // Two rows would be enough for 100 m, yet the grid must have its full 30.
    QJsonArray short29 = kValidBody.value(QStringLiteral("lapTime")).toArray();
    short29.removeLast();
    QTest::newRow("29 lap rows") << changed("lapTime", short29);
    QJsonArray twoFields = kValidBody.value(QStringLiteral("lapTime")).toArray();
    // Row 20 lies far past the two laps of the swim. Its contents do not matter there, but its
    // shape of three texts still does.
    twoFields[20] = QJsonArray{QString(), QString()};
    QTest::newRow("row of two") << changed("lapTime", twoFields);
    QJsonArray numbers = kValidBody.value(QStringLiteral("lapTime")).toArray();
    numbers[0] = QJsonArray{0, 31, 5};
    QTest::newRow("numbers instead of texts") << changed("lapTime", numbers);
    // An empty field is not read as zero in a lap that counts, not even for the minutes.
    QTest::newRow("empty minutes") << laps({{"", "31", "5"}, {"1", "05", "57"}});
    QTest::newRow("empty hundredths in lap 2") << laps({{"0", "31", "5"}, {"1", "05", ""}});
    QTest::newRow("lap 2 not typed") << laps({{"0", "31", "5"}});
    QTest::newRow("seconds 100") << laps({{"0", "100", "5"}, {"1", "05", "57"}});
    QTest::newRow("hundredths 100") << laps({{"0", "31", "100"}, {"1", "05", "57"}});
    QTest::newRow("seconds not digits") << laps({{"0", "3a", "5"}, {"1", "05", "57"}});
    QTest::newRow("negative seconds") << laps({{"0", "-1", "5"}, {"1", "05", "57"}});
    // Number parsers often skip blanks around the digits, so this row and the sign, letter and
    // point rows near it call for a check of the characters themselves.
    QTest::newRow("seconds with blank") << laps({{"0", " 31", "5"}, {"1", "05", "57"}});
    // In many regular expression dialects "$" also matches before a final line feed, so a pattern
    // ending in it would accept this text.
    QTest::newRow("hundredths with a final line feed") << laps({{"0", "31", "5\n"}, {"1", "05", "57"}});
    QTest::newRow("decimal seconds") << laps({{"0", "31.5", "5"}, {"1", "05", "57"}});
    // Times run from the start, so each lap has to be strictly later than the one before; standing
    // still is refused like going back.
    QTest::newRow("lap 2 equal to lap 1") << laps({{"1", "05", "57"}, {"1", "05", "57"}});
    QTest::newRow("lap 2 before lap 1") << laps({{"1", "05", "57"}, {"0", "31", "5"}});
    QTest::newRow("first lap at zero") << laps({{"0", "0", "0"}, {"1", "05", "57"}});
    // 99999999999 does not fit into 32 bits, and the refusal has to come before such a value can
    // wrap round to a plausible time.
    QTest::newRow("minutes beyond any swim") << laps({{"0", "31", "5"}, {"99999999999", "0", "0"}});
  }
  void refusedAddBodies() {
    QFETCH(QByteArray, body);
    const HttpReply reply = add(uid("swimmer"), body);
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));
    QVERIFY(!reply.json().object().value(QStringLiteral("error")).toString().isEmpty());
    // A refusal must leave no trace: the user of this data row still has no swims.
    QCOMPARE(rows(uid("swimmer")), QJsonArray());
  }

  void jsonOfAnyShapeIsRefusedCleanly_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("string") << QByteArray("\"add\"");
    QTest::newRow("number") << QByteArray("1e400");
    QTest::newRow("cut short") << QByteArray("{\"date\": \"2023/09/05\", \"lapTime\": [[");
    // Nesting this deep can exhaust the stack of a recursive parser. Both deep bodies, 60,000 and
    // 50,000 bytes, stay under the size that oversizedBodiesAreRefused shows to be let in, so the
    // answer is a 400 for the JSON and not a 413 for the length.
    QTest::newRow("deep arrays") << QByteArray(60'000, '[');
    QTest::newRow("deep objects") << QByteArray("{\"a\":").repeated(10'000);
    QTest::newRow("invalid UTF-8") << QByteArray("{\"date\": \"\xff\xfe\"}");
    // The length is given because a QByteArray built from a bare pointer ends at the first NUL,
    // which here sits inside the date.
    QTest::newRow("NUL in a text") << QByteArray("{\"date\": \"2023/09/05\0\"}", 24);
    QTest::newRow("members of other types")
        << QByteArray(R"({"date": {"y": 2023}, "distance": [100], "lapTime": {"0": []}, "style": null, "type": true})");
    QTest::newRow("thirty texts instead of rows") << encoded({{QStringLiteral("lapTime"), QJsonArray::fromStringList(QStringList(30, QStringLiteral("0")))}});
  }
  void jsonOfAnyShapeIsRefusedCleanly() {
    QFETCH(QByteArray, body);
    // The same body goes to both endpoints that read one, and each has to answer 400 and stay up
    // for the listing that follows.
    QCOMPARE(add(uid("swimmer"), body).status, 400);
    QCOMPARE(httpPost(url("/user/records/delete/"), body, withToken(tokenOf(uid("swimmer")))).status, 400);
    QCOMPARE(rows(uid("swimmer")), QJsonArray());
  }

  void deletingOwnSwim() {
    const QString id = addValid(uid("swimmer"));
    // A second swim, equal but for its ID, shows that the delete takes the named one and nothing
    // else.
    const QString kept = addValid(uid("swimmer"));
    const HttpReply removed = remove(uid("swimmer"), id);
    QCOMPARE(removed.status, 200);
    QCOMPARE(removed.contentType, QByteArray("application/json; charset=utf-8"));
    const QJsonArray left = rows(uid("swimmer"));
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).toArray().at(5).toString(), kept);
    // Deleting again is a 404 and not a quiet success, because the ID no longer matches a swim of
    // this user.
    QCOMPARE(remove(uid("swimmer"), id).status, 404);
  }

  void refusedDeleteBodies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // 400 is for a request that is missing or not a text, 404 for a text that matches no swim. The
    // empty ID is a text and so belongs to the second group.
    QTest::newRow("no request") << QByteArray("{}") << 400;
    QTest::newRow("request null") << QByteArray(R"({"request": null})") << 400;
    QTest::newRow("request as number") << QByteArray(R"({"request": 1})") << 400;
    QTest::newRow("request in an array") << QByteArray(R"({"request": ["1"]})") << 400;
    QTest::newRow("unknown ID") << QByteArray(R"({"request": "no-such-record"})") << 404;
    QTest::newRow("empty ID") << QByteArray(R"({"request": ""})") << 404;
    // Pasted into a statement between quotes, this ID would turn the condition into one that is
    // true for every row. The 404 and the surviving swim show that it is compared as a plain
    // value.
    QTest::newRow("ID with SQL") << QByteArray("{\"request\": \"x' OR '1'='1\"}") << 404;
  }
  void refusedDeleteBodies() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // Gives the request something to lose, so that the count of 1 at the end means something.
    addValid(uid("swimmer"));
    const HttpReply reply = httpPost(url("/user/records/delete/"), body, withToken(tokenOf(uid("swimmer"))));
    QCOMPARE(reply.status, status);
    QVERIFY(reply.json().object().value(QStringLiteral("error")).isString());
    QCOMPARE(rows(uid("swimmer")).size(), 1);
  }

  void usersNeverReachEachOthersSwims() {
    const QString alice = uid("alice");
    const QString bob = uid("bob");
    const QString id = addValid(alice);
    addValid(bob);
    const QJsonArray bobs = rows(bob);
    QCOMPARE(bobs.size(), 1);
    QVERIFY(bobs.at(0).toArray().at(5).toString() != id);
    // Bob learns nothing from naming Alice's record: the same answer as for a made-up ID.
    const HttpReply foreign = remove(bob, id);
    const HttpReply unknown = remove(bob, QStringLiteral("00000000-0000-0000-0000-000000000000"));
    QCOMPARE(foreign.status, 404);
    // The bodies have to be equal too: a different text would tell Bob that the ID exists even if
    // the status did not.
    QCOMPARE(foreign.body, unknown.body);
    QCOMPARE(rows(alice).size(), 1);
    QCOMPARE(rows(bob).size(), 1);
  }

  void refusedTokensTouchNothing_data() {
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("sendHeader");
    // Written out instead of built with uid(), whose result changes with the data tag. The test
    // function below has to use exactly the same name, since these tokens are meant to speak for
    // its victim.
    const QString who = QStringLiteral("refusedTokensTouchNothing-victim");
    // Changes or removes one claim of a token that is otherwise good for the victim, so nothing
    // else can explain the 401.
    const auto claims = [&who](const char* name, const QJsonValue& value) {
      QJsonObject object = idTokenClaims(who, kProject);
      if (value.isUndefined())
        object.remove(QLatin1String(name));
      else
        object.insert(QLatin1String(name), value);
      return unsignedToken(object);
    };
    // Read once, before the first row runs, so the offsets below need margins that outlast the
    // whole set of rows.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QTest::newRow("no header") << QByteArray() << false;
    QTest::newRow("null") << QByteArray("null") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("garbage") << QByteArray("not a token") << true;
    QTest::newRow("parts not JSON") << QByteArray("YWJj.ZGVm.") << true;
    // 120 s past expiry is outside the clock skew that the service allows.
    // tokensFromAClockAheadAreAccepted holds the other side, where a token issued 30 s ahead gets
    // in, so a new default skew has to satisfy both.
    QTest::newRow("expired") << claims("exp", now - 120) << true;
    QTest::newRow("no expiry") << claims("exp", QJsonValue::Undefined) << true;
    // The time itself would be fine, one hour from now; the claim is refused for being a text.
    QTest::newRow("expiry as text") << claims("exp", QString::number(now + 3600)) << true;
    QTest::newRow("issued in the future") << claims("iat", now + 600) << true;
    // 1e300 is far outside a 64-bit integer, and converting such a double to one is undefined in
    // C++, so the range has to be checked first.
    QTest::newRow("issued past any date") << claims("iat", 1e300) << true;
    QTest::newRow("other project") << claims("aud", QStringLiteral("demo-other")) << true;
    QTest::newRow("other issuer") << claims("iss", QStringLiteral("https://securetoken.google.com/demo-other")) << true;
    QTest::newRow("no subject") << claims("sub", QJsonValue::Undefined) << true;
    QTest::newRow("empty subject") << claims("sub", QString()) << true;
    QTest::newRow("subject as number") << claims("sub", 7) << true;
    // The claims of the last two rows are valid, which leaves the header and the signature as the
    // only grounds for refusal.
    const QJsonObject valid = idTokenClaims(who, kProject);
    QTest::newRow("claims RS256 but unsigned")
        << compactToken({{QStringLiteral("alg"), QStringLiteral("RS256")}, {QStringLiteral("kid"), QStringLiteral("k")}}, valid, {})
        << true;
    QTest::newRow("alg none with a signature")
        << compactToken({{QStringLiteral("alg"), QStringLiteral("none")}}, valid, QByteArray("sig")) << true;
  }
  void refusedTokensTouchNothing() {
    QFETCH(QByteArray, token);
    QFETCH(bool, sendHeader);
    const QString victim = QStringLiteral("refusedTokensTouchNothing-victim");
    const QJsonArray before = rows(victim);
    // All rows share one victim: the first row adds the swim and the later ones find it, so the
    // count stays at 1 through the whole set.
    const QString id = before.isEmpty() ? addValid(victim) : before.at(0).toArray().at(5).toString();
    const Headers headers = sendHeader ? withToken(token) : Headers{};

    const HttpReply registered = httpGet(url("/user/records/new/"), headers);
    QCOMPARE(registered.status, 401);
    QCOMPARE(registered.contentType, QByteArray("application/json; charset=utf-8"));
    const HttpReply listed = httpGet(url("/user/records/see/"), headers);
    QCOMPARE(listed.status, 401);
    QVERIFY(!listed.body.contains(id.toUtf8()));
    QCOMPARE(httpPost(url("/user/records/add_m/"), encoded(kValidBody), headers).status, 401);
    // Names a swim that really exists, so the request would succeed if the token were let through.
    QCOMPARE(httpPost(url("/user/records/delete/"), encoded({{QStringLiteral("request"), id}}), headers).status, 401);
    const QJsonArray after = rows(victim);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.at(0).toArray().at(5).toString(), id);
  }

  void tokensFromAClockAheadAreAccepted() {
    // As when the client has just forced a fresh token and this machine's clock is behind the
    // issuer's.
    QJsonObject claims = idTokenClaims(uid("swimmer"), kProject);
    // Half a minute ahead is accepted, whereas the refused token "issued in the future" is ten
    // minutes ahead.
    const qint64 ahead = QDateTime::currentSecsSinceEpoch() + 30;
    claims.insert(QStringLiteral("iat"), ahead);
    claims.insert(QStringLiteral("auth_time"), ahead);
    QCOMPARE(httpGet(url("/user/records/see/"), withToken(unsignedToken(claims))).status, 200);
  }

  void wrongMethodsAndPaths() {
    // A good token, so that a 401 cannot hide the 405 and 404 answers checked here.
    const Headers headers = withToken(tokenOf(uid("swimmer")));
    QCOMPARE(httpGet(url("/user/records/add_m/"), headers).status, 405);
    QCOMPARE(httpGet(url("/user/records/delete/"), headers).status, 405);
    QCOMPARE(httpPost(url("/user/records/see/"), "{}", headers).status, 405);
    QCOMPARE(httpPost(url("/user/records/new/"), "{}", headers).status, 405);
    // The paths end in a slash. Without it the path is unknown and gives a JSON 404, not a
    // redirect.
    const HttpReply missing = httpGet(url("/user/records/see"), headers);
    QCOMPARE(missing.status, 404);
    QCOMPARE(missing.contentType, QByteArray("application/json; charset=utf-8"));
  }

  void oversizedBodiesAreRefused() {
    const QString who = uid("swimmer");
    // As a client would send it: a valid add body padded far past the limit.
    QJsonObject padded = kValidBody;
    padded.insert(QStringLiteral("padding"), QString(2 * 1024 * 1024, u'x'));
    const HttpReply big = add(who, encoded(padded));
    QCOMPARE(big.status, 413);
    QVERIFY(big.json().object().value(QStringLiteral("error")).isString());

    const QByteArray token = tokenOf(who);
    // 5000000000 does not fit into 32 bits, where it would shrink to 705032704. Only 7 bytes of
    // the body are sent, so the 413 has to come from the announced length alone; a service that
    // waited for the rest would not answer.
    const QByteArray announced = rawExchange(
        url("/"), "POST /user/records/add_m/ HTTP/1.1\r\nHost: x\r\nfirebase-id-token: " + token +
                      "\r\nContent-Length: 5000000000\r\n\r\n{\"date\"");
    QVERIFY2(announced.startsWith("HTTP/1.1 413 "), announced.constData());
    // A chunked body announces no total length that could be held against the limit, so it is
    // turned away with 411, "Length Required".
    const QByteArray chunked = rawExchange(
        url("/"), "POST /user/records/add_m/ HTTP/1.1\r\nHost: x\r\nfirebase-id-token: " + token +
                      "\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":\r\n");
    QVERIFY2(chunked.startsWith("HTTP/1.1 411 "), chunked.constData());
    QCOMPARE(rows(who), QJsonArray());
    // A body just under the limit still goes through to validation.
    padded.insert(QStringLiteral("padding"), QString(60 * 1024, u'x'));
    // insert() has replaced the 2 MiB padding by 60 KiB. The 200 also shows that the unknown
    // member "padding" is ignored.
    QCOMPARE(add(who, encoded(padded)).status, 200);
  }

  void swimsPerUserAreCapped() {
    // A second instance on the same database, keeping at most 3 swims per user.
    ServiceProcess capped;
    const QStringList limit{QStringLiteral("--max-swims-per-user"), QStringLiteral("3")};
    // Runs beside service_, which keeps its own higher limit, and shares its data. That is what
    // lets the end of this test store five swims through one and list them through the other.
    QVERIFY2(capped.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), serviceArguments() + limit),
             qPrintable(capped.output()));
    const auto addTo = [&capped](const QString& who) {
      return httpPost(capped.url(QStringLiteral("/user/records/add_m/")), encoded(kValidBody), withToken(tokenOf(who)));
    };
    const auto listed = [&capped](const QString& who) {
      const HttpReply reply = httpGet(capped.url(QStringLiteral("/user/records/see/")), withToken(tokenOf(who)));
      return reply.json().object().value(QStringLiteral("data")).toArray();
    };
    const QString full = uid("full");
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
      const HttpReply added = addTo(full);
      QCOMPARE(added.status, 200);
      ids.append(added.json().object().value(QStringLiteral("id")).toString());
    }
    const HttpReply refused = addTo(full);
    // 429 sets a full account apart from a bad body (400) and from a database that cannot be
    // reached in time (503).
    QCOMPARE(refused.status, 429);
    QCOMPARE(refused.contentType, QByteArray("application/json; charset=utf-8"));
    QVERIFY(refused.json().object().value(QStringLiteral("error")).isString());
    QCOMPARE(listed(full).size(), 3);
    // Another user can still add, so the limit counts per user and not over the whole table.
    QCOMPARE(addTo(uid("other")).status, 200);
    // Deleting makes room for exactly one more.
    QCOMPARE(httpPost(capped.url(QStringLiteral("/user/records/delete/")),
                      encoded({{QStringLiteral("request"), ids.first()}}), withToken(tokenOf(full)))
                 .status,
             200);
    QCOMPARE(addTo(full).status, 200);
    QCOMPARE(addTo(full).status, 429);
    // Swims stored under a higher limit are listed only up to this one: the newest days, which
    // are not the ones added last.
    for (const char* date : {"2023/09/05", "2023/09/01", "2023/09/04", "2023/09/02", "2023/09/03"})
      QCOMPARE(add(uid("earlier"), encoded(addBody({{"0", "31", "5"}}, "50m", date))).status, 200);
    // Listings run from the oldest day to the newest, so the last three of these five are 3, 4 and
    // 5 September, although 5 September was added first. The loop below takes them from index 2
    // on.
    const QJsonArray all = rows(uid("earlier"));
    QCOMPARE(all.size(), 5);
    QJsonArray newest;
    for (qsizetype i = 2; i < all.size(); ++i)
      newest.append(all[i]);
    QCOMPARE(listed(uid("earlier")), newest);
  }

  void requestsStuckBehindALockGiveUp_data() {
    QTest::addColumn<QString>("options");  // added to the PostgreSQL connection string
    QTest::addColumn<int>("earliestMs");
    QTest::addColumn<int>("latestMs");
    if (!PostgresDatabase::requested()) {
      // The lower bound shows that the request really waited for the lock, the upper one that it
      // gave up by itself.
      QTest::newRow("SQLite's busy timeout") << QString() << 4'000 << 9'000;
      return;
    }
    QTest::newRow("lock timeout") << QString() << 4'000 << 9'000;
    // lock_timeout=0 switches the lock timeout off, which leaves the longer statement timeout to
    // end the wait. Its window starts where that of the row above ends, so the two timeouts cannot
    // be mistaken for each other.
    QTest::newRow("statement timeout") << "options='-c lock_timeout=0'" << 9'000 << 15'000;
    // With both values set in the connection string the request gives up after about 1.5 s, which
    // shows that the service leaves such settings in force.
    QTest::newRow("the connection string's own")
        << "options='-c lock_timeout=0 -c statement_timeout=1500'" << 1'000 << 8'000;
  }
  void requestsStuckBehindALockGiveUp() {
    QFETCH(QString, options);
    QFETCH(int, earliestMs);
    QFETCH(int, latestMs);
    const bool postgres = PostgresDatabase::requested();
    // Needs a process of its own because the timeouts come with the connection string it is
    // started with.
    ServiceProcess blocked;
    QStringList arguments = serviceArguments();  // the database file or connection string last
    if (postgres)
      arguments.last() += u' ' + options;
    QVERIFY2(blocked.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), arguments), qPrintable(blocked.output()));
    const auto addThroughBlocked = [&blocked](const QString& who) {
      return httpPost(blocked.url(QStringLiteral("/user/records/add_m/")), encoded(kValidBody),
                      withToken(tokenOf(who)));
    };
    {
      // Another session holds the users table for writing.
      UsersLocked locked(postgres, arguments.last());
      QVERIFY2(locked.error().isEmpty(), qPrintable(locked.error()));
      QElapsedTimer waited;
      waited.start();
      const HttpReply stuck = addThroughBlocked(uid("swimmer"));
      // Read before the checks, so their own time does not count.
      const qint64 waitedMs = waited.elapsed();
      QCOMPARE(stuck.status, 503);
      QVERIFY(stuck.json().object().value(QStringLiteral("error")).isString());
      QVERIFY2(waitedMs >= earliestMs && waitedMs < latestMs, qPrintable(QString::number(waitedMs)));
    }
    // Once the lock is gone the same service carries on.
    QCOMPARE(addThroughBlocked(uid("swimmer")).status, 200);
    // One swim, not two: the add that ended in 503 left nothing behind, even after the lock was
    // gone.
    QCOMPARE(rows(uid("swimmer")).size(), 1);
  }

  void databaseThatNeverAnswersIsGivenUp() {
    if (PostgresDatabase::requested())
      QSKIP("needs no cluster; shown in the SQLite run");
    // Takes connections (the kernel does, into its backlog) and never says a word.
    QTcpServer silent;
    // Picks any free port. Nothing here accepts the connection, so the client's connect succeeds
    // and its first message then stays unanswered.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QStringList arguments{
        QStringLiteral("--mode"), QStringLiteral("emulator"), QStringLiteral("--project"), kProject,
        QStringLiteral("--postgres"), QStringLiteral("host=127.0.0.1 port=%1 user=mirlo").arg(silent.serverPort()),
        QStringLiteral("--port"), QStringLiteral("0")};
    QString output;
    QElapsedTimer waited;
    waited.start();
    // 2 is the exit status these tests expect from each start that the service gives up or
    // refuses.
    QCOMPARE(ServiceProcess::runToExit(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), arguments, &output), 2);
    QVERIFY2(output.contains(QStringLiteral("cannot open the database")), qPrintable(output));
    // libpq waits without end by default if no connect timeout is set, so this bound shows that
    // the service sets a limit of its own.
    QVERIFY2(waited.elapsed() < 15'000, qPrintable(QString::number(waited.elapsed())));
  }

  void bodiesAreCountedAcrossKeepAliveRequests() {
    const QByteArray token = tokenOf(uid("swimmer"));
    // Bodies larger than a header block may be: one miscounted byte in the framing of these
    // requests and part of a body is read as a header, which comes back as a refusal.
    QJsonObject padded = kValidBody;
    // 40 KiB is below the 60 KiB that oversizedBodiesAreRefused shows to be accepted, so the size
    // is no reason for a refusal.
    padded.insert(QStringLiteral("padding"), QString(40 * 1024, u'x'));
    const QByteArray body = encoded(padded);
    const QByteArray add = "POST /user/records/add_m/ HTTP/1.1\r\nHost: x\r\nfirebase-id-token: " + token +
                           "\r\nContent-Type: application/json\r\nContent-Length: " +
                           QByteArray::number(body.size()) + "\r\n\r\n" + body;
    RawConnection connection;
    QVERIFY(connection.open(url("/")));
    QStringList added;
    for (int i = 0; i < 2; ++i) {
      // Each body arrives in two reads; the header of the next request follows its last byte.
      connection.send(add.chopped(body.size() / 2));
      // Without the pause TCP could deliver both halves in one read. Both cuts use body.size() / 2
      // counted from the end, so the first part holds all of the header and some of the body, and
      // no byte is lost or sent twice.
      QTest::qWait(50);
      connection.send(add.right(body.size() / 2));
      const RawAnswer answer = connection.nextAnswer();
      QCOMPARE(answer.status, 200);
      added.append(QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("id")).toString());
    }
    // A request without a body on the same connection: it is understood only if both bodies before
    // it were consumed to the last byte.
    connection.send("GET /user/records/see/ HTTP/1.1\r\nHost: x\r\nfirebase-id-token: " + token + "\r\n\r\n");
    const RawAnswer listed = connection.nextAnswer();
    QCOMPARE(listed.status, 200);
    QStringList stored;
    for (const QJsonValue& row : QJsonDocument::fromJson(listed.body).object().value(QStringLiteral("data")).toArray())
      stored.append(row.toArray().at(5).toString());
    // The swims share one date and their order in the listing is not what is tested, so both lists
    // are sorted before comparing.
    added.sort();
    stored.sort();
    QCOMPARE(stored, added);
  }

  void acknowledgedSwimsSurviveSigkill() {
    // A process of its own, so that killing it does not take down service_ for the tests that
    // follow.
    ServiceProcess victim;
    QVERIFY2(victim.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), serviceArguments()), qPrintable(victim.output()));
    const QString who = uid("swimmer");
    QStringList acknowledged;
    for (int i = 0; i < 10; ++i) {
      const HttpReply reply = httpPost(victim.url(QStringLiteral("/user/records/add_m/")), encoded(kValidBody),
                                       withToken(tokenOf(who)));
      QCOMPARE(reply.status, 200);
      acknowledged.append(reply.json().object().value(QStringLiteral("id")).toString());
    }
    // SIGKILL cannot be caught, so the service gets no chance to write out what it still holds. A
    // swim must therefore be committed before its 200 is sent.
    victim.kill();  // right after the last 200
    QVERIFY2(victim.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), serviceArguments()), qPrintable(victim.output()));
    const HttpReply listed = httpGet(victim.url(QStringLiteral("/user/records/see/")), withToken(tokenOf(who)));
    QStringList stored;
    for (const QJsonValue& row : listed.json().object().value(QStringLiteral("data")).toArray())
      stored.append(row.toArray().at(5).toString());
    stored.sort();
    acknowledged.sort();
    // Equal lists mean that no acknowledged swim is lost and none is stored twice.
    QCOMPARE(stored, acknowledged);
  }

  void databaseFromANewerServiceIsLeftAlone() {
    if (PostgresDatabase::requested())
      QSKIP("the schema check is the same for both databases; shown on SQLite");
    // A file of its own, since a version number written into the shared database would affect the
    // other tests.
    const QString file = scratch_.filePath(QStringLiteral("newer.sqlite"));
    {
      // The block ends the life of db and query before removeDatabase() is called, which would
      // otherwise warn that the connection is still in use.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
      db.setDatabaseName(file);
      QVERIFY(db.open());
      QSqlQuery query(db);
      QVERIFY(query.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")));
      // 99 stands for any schema version above those the service knows.
      QVERIFY(query.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (99)")));
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    QString output;
    const int code = ServiceProcess::runToExit(
        mirlo::testing::testPath("MIRLO_RECORD_SERVICE"),
        {QStringLiteral("--mode"), QStringLiteral("emulator"), QStringLiteral("--project"), kProject,
         QStringLiteral("--database"), file, QStringLiteral("--port"), QStringLiteral("0")},
        &output);
    QCOMPARE(code, 2);
    // The message has to name the version it found, so that whoever runs the service can see why
    // it stops.
    QVERIFY2(output.contains(QStringLiteral("schema version 99")), qPrintable(output));
  }

  void limitCountsSwimsStoredBeforeIt() {
    if (PostgresDatabase::requested())
      QSKIP("the schema update is the same SQL for both databases; shown on SQLite");
    // A database from before swims were counted per user, whose one user has three.
    const QString file = scratch_.filePath(QStringLiteral("uncounted.sqlite"));
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("uncounted"));
      db.setDatabaseName(file);
      QVERIFY(db.open());
      QSqlQuery query(db);
      // Literals without a comma between them join into one statement, such as the three lines of
      // CREATE TABLE swims. The user is inserted before the swims that refer to it.
      for (const char* statement :
           {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version VALUES (1)",
            "CREATE TABLE users (uid TEXT PRIMARY KEY, registered_at BIGINT NOT NULL)",
            "CREATE TABLE swims (id TEXT PRIMARY KEY, uid TEXT NOT NULL REFERENCES users (uid),"
            " swim_date TEXT NOT NULL, kind TEXT NOT NULL, style TEXT NOT NULL, distance INTEGER NOT NULL,"
            " split_seconds TEXT NOT NULL, created_at BIGINT NOT NULL)",
            "INSERT INTO users VALUES ('veteran', 0)",
            "INSERT INTO swims VALUES ('a', 'veteran', '2020/01/01', '01', '01', 50, '[30.5]', 0),"
            " ('b', 'veteran', '2020/01/02', '01', '01', 50, '[30.4]', 0),"
            " ('c', 'veteran', '2020/01/03', '01', '01', 50, '[30.3]', 0)"})
        QVERIFY2(query.exec(QLatin1String(statement)), qPrintable(query.lastError().text()));
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("uncounted"));
    ServiceProcess upgraded;
    QVERIFY2(upgraded.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"),
                            {QStringLiteral("--mode"), QStringLiteral("emulator"), QStringLiteral("--project"),
                             kProject, QStringLiteral("--database"), file, QStringLiteral("--max-swims-per-user"),
                             QStringLiteral("3")}),
             qPrintable(upgraded.output()));
    const Headers veteran = withToken(tokenOf(QStringLiteral("veteran")));
    // The update has to count the three stored swims: had the count started at 0, this add would
    // be answered with 200.
    QCOMPARE(httpPost(upgraded.url(QStringLiteral("/user/records/add_m/")), encoded(kValidBody), veteran).status, 429);
    const HttpReply listed = httpGet(upgraded.url(QStringLiteral("/user/records/see/")), veteran);
    QCOMPARE(listed.json().object().value(QStringLiteral("data")).toArray().size(), 3);
  }

  void unsafeOrWrongStartsAreRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString sqlite = scratch_.filePath(QStringLiteral("refused.sqlite"));
    // The message column is a part of the output that names the cause, so a start refused for some
    // other reason does not pass.
    QTest::newRow("unsigned tokens for a real project")
        << QStringList{"--mode", "emulator", "--project", "mirlos", "--database", sqlite} << "demo-";
    QTest::newRow("no project") << QStringList{"--mode", "emulator", "--database", sqlite} << "--project";
    QTest::newRow("unknown mode") << QStringList{"--mode", "trusting", "--project", "demo-mirlos", "--database", sqlite}
                                  << "--mode";
    // The allowed skew also stretches the life of expired tokens, so an hour of it is refused at
    // the start.
    QTest::newRow("clock skew beyond reason")
        << QStringList{"--mode", "emulator", "--project", "demo-mirlos", "--database", sqlite, "--clock-skew", "3600"}
        << "--clock-skew";
    const auto postgres = [](const char* connection) {
      return QStringList{"--mode", "emulator", "--project", "demo-mirlos", "--postgres", connection};
    };
    // Command lines can be read by other users of a machine. The refusal has to point to
    // PGPASSWORD, the environment variable from which libpq takes a password.
    QTest::newRow("password on the command line") << postgres("host=db user=mirlo password=secret") << "PGPASSWORD";
    // Qt's driver turns ";" into a blank before libpq reads the string.
    QTest::newRow("password after a semicolon") << postgres("host=db;password=secret") << "PGPASSWORD";
    // libpq allows blanks around "=" and values in single quotes, so a search for the text
    // "password=" would miss this one. The tab in the next row separates settings just as a blank
    // does.
    QTest::newRow("password quoted, blanks around =") << postgres("host=db password = 'sec ret'") << "PGPASSWORD";
    QTest::newRow("password after a tab") << postgres("host=db\tpassword=secret") << "PGPASSWORD";
    // The quote is never closed, so the string cannot be split into settings. It has to be refused
    // as a whole and without being quoted in the message, since it contains a password.
    QTest::newRow("not a connection string") << postgres("host='db password=secret") << "connection string";
  }
  void unsafeOrWrongStartsAreRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QString output;
    // Port 0 asks the system for a free port, so a start that succeeded against expectation would
    // not collide with another service.
    QCOMPARE(ServiceProcess::runToExit(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"),
                                       arguments + QStringList{QStringLiteral("--port"), QStringLiteral("0")}, &output),
             2);
    QVERIFY2(output.contains(message), qPrintable(output));
    // The refusal has to come before the service opens its port, not after it has begun to serve.
    QVERIFY(!output.contains(QStringLiteral("listening")));
    QVERIFY(!output.contains(QStringLiteral("secret")));
  }
};

// Runs the slots under a QCoreApplication, which gives the network classes their event loop
// without needing a display. The .moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(RecordServiceTest)
#include "tst_record_service.moc"
