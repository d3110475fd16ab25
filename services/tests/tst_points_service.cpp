// SPDX-License-Identifier: GPL-3.0-or-later
// The points service over real HTTP: points from the base-time table, events without a base
// time, malformed queries, and oversized requests.
#include <mirlo/testing/test_path.h>

#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrlQuery>
#include <QtTest/QTest>

#include "support/http.h"
#include "support/service_process.h"

using namespace mirlo::testing;

// Drives one points service process, shared by the tests, over HTTP and checks status, content
// type and JSON body. Qt Test calls initTestCase once before the other slots, and a failure there
// keeps them from running. A slot whose name ends in _data fills a table, and its namesake runs
// once per row. Because the process is shared, a request that brought it down would fail the tests
// after it; the test of another base-time table starts a process of its own.
class PointsServiceTest : public QObject {
  Q_OBJECT

private:
  ServiceProcess service_;

  // The query is appended as it stands, so callers pass it without the question mark and already
  // encoded where it holds special characters.
  HttpReply points(const QString& query) {
    return httpGet(service_.url(QStringLiteral("/getFinaPoint?") + query));
  }

private slots:
  void initTestCase() {
    QVERIFY2(service_.start(mirlo::testing::testPath("MIRLO_POINTS_SERVICE"), {}), qPrintable(service_.output()));
    // The expected points further down hold for this season's base times alone, so a different
    // default table is reported here first instead of as many wrong scores.
    QVERIFY(service_.output().contains(QStringLiteral("season 2026")));
  }

  void pointsOfAnEvent_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("expected");
    // Expected values worked out by hand as floor(1000 × (B/T)³) on exact fractions.
    QTest::newRow("exact base time") << "distance=50&style=01&gender=male&time=20.91" << 1000;
    // Shows that points are cut, not rounded: (20.91/20.92)³ × 1000 is about 998.57, which gives
    // 998.
    QTest::newRow("one hundredth slower") << "distance=50&style=01&gender=male&time=20.92" << 998;
    // Points are not capped at 1000: 20.91/20.0 is 1.0455, and its cube times 1000 is about
    // 1142.8, cut to 1142.
    QTest::newRow("faster than the base") << "distance=50&style=01&gender=male&time=20.0" << 1142;
    QTest::newRow("slow 1500 m") << "distance=1500&style=01&gender=female&time=1800.5" << 133;
    QTest::newRow("female base") << "distance=100&style=01&gender=female&time=51.71" << 1000;
    // This row and the next pin the two codes to their strokes. Were they swapped, 49.45 would be
    // scored against 56.88 and give 1521, and 56.88 against 49.45 would give 657.
    QTest::newRow("03 is butterfly") << "distance=100&style=03&gender=male&time=49.45" << 1000;
    QTest::newRow("04 is breaststroke") << "distance=100&style=04&gender=male&time=56.88" << 1000;
    QTest::newRow("backstroke") << "distance=50&style=02&gender=male&time=31.05" << 436;
    QTest::newRow("400 m medley") << "distance=400&style=05&gender=female&time=300.01" << 678;
    QTest::newRow("client's time 65.57") << "distance=100&style=03&gender=female&time=65.57" << 577;
    QTest::newRow("trailing zero") << "distance=50&style=01&gender=male&time=20.910" << 1000;
    // Without rounding the time first, T would be a hair above B, the result just under 1000, and
    // the cut would make it 999.
    QTest::newRow("float noise rounds to the hundredth") << "distance=50&style=01&gender=male&time=20.9100000000001"
                                                         << 1000;
  }
  void pointsOfAnEvent() {
    QFETCH(QString, query);
    QFETCH(int, expected);
    const HttpReply reply = points(query);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));
    // The whole object is compared, so an extra field in the answer fails the test too.
    QCOMPARE(reply.json().object(), (QJsonObject{{QStringLiteral("response"), expected}}));
  }

  void eventWithoutBaseTime_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("400 m backstroke") << "distance=400&style=02&gender=male&time=250.0";
    QTest::newRow("50 m medley") << "distance=50&style=05&gender=female&time=30.0";
    QTest::newRow("100 m medley") << "distance=100&style=05&gender=male&time=60.0";
    QTest::newRow("1500 m breaststroke") << "distance=1500&style=04&gender=female&time=1500.0";
    // A positive whole number is a well-formed distance even if nobody swims it, so this gets a
    // dash with status 200, while a distance of 0 gets 400.
    QTest::newRow("no such distance") << "distance=75&style=01&gender=male&time=40.0";
  }
  void eventWithoutBaseTime() {
    QFETCH(QString, query);
    const HttpReply reply = points(query);
    QCOMPARE(reply.status, 200);
    // The same field that otherwise carries a number holds a string here, so a client has to
    // accept both types.
    QCOMPARE(reply.json().object(), (QJsonObject{{QStringLiteral("response"), QStringLiteral("-")}}));
  }

  void malformedQuery_data() {
    QTest::addColumn<QString>("query");
    const QString valid = QStringLiteral("distance=50&style=01&gender=male&time=30.5");
    // Builds a query with a single fault: one parameter of the valid query is replaced and the
    // other three stay good, so a 400 can be blamed on that one. A null value leaves the parameter
    // out, while an empty string keeps it with nothing after the equals sign.
    const auto with = [&valid](const char* key, const char* value) {
      QUrlQuery query(valid);
      query.removeQueryItem(QLatin1String(key));
      if (value)
        query.addQueryItem(QLatin1String(key), QLatin1String(value));
      // Full encoding turns the blank in " 30.5" into %20, so it travels inside the URL and
      // reaches the service as part of the value.
      return query.toString(QUrl::FullyEncoded);
    };
    QTest::newRow("no distance") << with("distance", nullptr);
    QTest::newRow("distance not a number") << with("distance", "fifty");
    QTest::newRow("distance with unit") << with("distance", "50m");
    QTest::newRow("distance zero") << with("distance", "0");
    QTest::newRow("distance negative") << with("distance", "-50");
    QTest::newRow("no style") << with("style", nullptr);
    QTest::newRow("style without leading zero") << with("style", "1");
    QTest::newRow("unknown style") << with("style", "06");
    QTest::newRow("no gender") << with("gender", nullptr);
    QTest::newRow("gender in capitals") << with("gender", "Male");
    QTest::newRow("no time") << with("time", nullptr);
    QTest::newRow("empty time") << with("time", "");
    QTest::newRow("time zero") << with("time", "0");
    // Passes a plain check for being positive, but becomes 0.00 when rounded to hundredths, which
    // would leave the formula dividing by zero.
    QTest::newRow("time rounds to zero") << with("time", "0.004");
    QTest::newRow("negative time") << with("time", "-30.5");
    // Many number parsers read this as 30, a plausible time; the service takes plain decimal
    // notation only.
    QTest::newRow("time with exponent") << with("time", "3e1");
    QTest::newRow("time not a number") << with("time", "NaN");
    QTest::newRow("time with blank") << with("time", " 30.5");
  }
  void malformedQuery() {
    QFETCH(QString, query);
    const HttpReply reply = points(query);
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));
    // Only the presence of an error string is required, so its wording can change freely.
    QVERIFY(reply.json().object().value(QStringLiteral("error")).isString());
  }

  void otherPathsAndMethods() {
    const HttpReply unknown = httpGet(service_.url(QStringLiteral("/getFinaPoints")));
    QCOMPARE(unknown.status, 404);
    QVERIFY(unknown.json().object().value(QStringLiteral("error")).isString());
    // Path and query are valid here, which leaves the method as the only ground for refusal.
    const HttpReply posted = httpPost(service_.url(QStringLiteral("/getFinaPoint?distance=50&style=01&gender=male&time=30.5")), "{}");
    QCOMPARE(posted.status, 405);
  }

  void oversizedRequestsAreCutShort() {
    // A body announced far beyond the limit is refused from its header alone.
    const QByteArray huge = rawExchange(service_.url(QStringLiteral("/")),
                                        "POST /getFinaPoint HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\n"
                                        "partial body");
    // Just 12 bytes of the announced 1,000,000,000 are sent, so a service that waited for the
    // whole body would never give this answer.
    QVERIFY2(huge.startsWith("HTTP/1.1 413 "), huge.constData());
    QVERIFY(huge.contains("application/json; charset=utf-8"));
    QVERIFY(huge.contains("{\"error\":"));
    // A header block that never ends.
    const QByteArray endlessHeader = rawExchange(
        service_.url(QStringLiteral("/")), "GET /getFinaPoint HTTP/1.1\r\nX-Filler: " + QByteArray(40'000, 'a'));
    // The 40,000 filler bytes contain no line end, so the refusal has to come from counting bytes,
    // not from parsing a finished header.
    QVERIFY2(endlessHeader.startsWith("HTTP/1.1 431 "), endlessHeader.constData());
    // Still serving.
    QCOMPARE(points(QStringLiteral("distance=50&style=01&gender=male&time=20.91")).status, 200);
  }

  void anotherSeasonIsAnotherTable() {
    // B = 20.37 against T = 29.10 is exactly 0.7 → 343 points; binary floating point gives 342.
    QTemporaryDir scratch((mirlo::testing::testPath("MIRLO_TEST_SCRATCH") + QStringLiteral("/points-XXXXXX")));
    QVERIFY(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("season.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"season": "2099", "course": "long course",
                   "events": [{"style": "01", "distance": 50, "male": "20.37", "female": "23.00"}]})");
    // Closing writes out the buffered text, which must be on disk before the service is started on
    // this path.
    file.close();
    ServiceProcess season;
    QVERIFY2(season.start(mirlo::testing::testPath("MIRLO_POINTS_SERVICE"), {QStringLiteral("--base-times"), path}),
             qPrintable(season.output()));
    QVERIFY(season.output().contains(QStringLiteral("season 2099")));
    const HttpReply reply = httpGet(season.url(QStringLiteral("/getFinaPoint?distance=50&style=01&gender=male&time=29.10")));
    QCOMPARE(reply.json().object(), (QJsonObject{{QStringLiteral("response"), 343}}));
    // The file lists only a 50 m event, so 100 m has no base time under this table.
    const HttpReply gone = httpGet(season.url(QStringLiteral("/getFinaPoint?distance=100&style=01&gender=male&time=60.0")));
    QCOMPARE(gone.json().object().value(QStringLiteral("response")), QJsonValue(QStringLiteral("-")));

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"season": "2099", "events": [{"style": "01", "distance": 50, "male": "fast"}]})");
    file.close();
    QString output;
    // A table with an unusable event stops the program with exit code 2 before it serves anything,
    // hence runToExit in place of start.
    QCOMPARE(ServiceProcess::runToExit(mirlo::testing::testPath("MIRLO_POINTS_SERVICE"), {QStringLiteral("--base-times"), path}, &output), 2);
    QVERIFY2(output.contains(QStringLiteral("malformed event")), qPrintable(output));
  }
};

// Supplies a main with a QCoreApplication and no GUI, so the test needs no display. The moc
// include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PointsServiceTest)
#include "tst_points_service.moc"
