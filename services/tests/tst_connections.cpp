// SPDX-License-Identifier: GPL-3.0-or-later
// How the services treat connections, shown on raw sockets to the points service started with
// tight limits: header blocks ended by bare line feeds, the cap on open connections and on
// descriptors, requests that arrive too slowly and connections left idle. The guard behind
// them is shared by both services.
#include <mirlo/testing/test_path.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>

#include <array>

#include <sys/resource.h>

#include "support/raw_connection.h"
#include "support/service_process.h"

using namespace mirlo::testing;

namespace {
const QByteArray kPath = "/getFinaPoint?distance=50&style=01&gender=male&time=20.91";
const QByteArray kRequest = "GET " + kPath + " HTTP/1.1\r\nHost: x\r\n\r\n";
const QByteArray kPoints = R"({"response":1000})";
constexpr int kHeaderLimit = 16 * 1024;  // the points service's

bool startPoints(ServiceProcess& service, const QStringList& arguments) {
  return service.start(mirlo::testing::testPath("MIRLO_POINTS_SERVICE"), arguments);
}

// The status of kRequest on a new connection, or 0.
int statusOnNewConnection(const ServiceProcess& service) {
  RawConnection connection;
  if (!connection.open(service.url(QStringLiteral("/"))))
    return 0;
  connection.send(kRequest);
  return connection.nextAnswer().status;
}

// Why a limit of limitMs that acted after elapsedMs acted out of time, or empty. Never
// before the limit (less 10%: the service's timers are coarse, and the client starts its clock
// a little after the service's), and at most a second after it, however loaded the machine.
QString outOfTime(qint64 elapsedMs, int limitMs) {
  if (elapsedMs >= limitMs * 9 / 10 && elapsedMs <= limitMs + 1'000)
    return {};
  return QStringLiteral("a limit of %1 ms acted after %2 ms").arg(limitMs).arg(elapsedMs);
}

// The status of kRequest on new connections, tried until one is served or 10 s pass.
int statusOnceServed(const ServiceProcess& service) {
  int status = 0;
  const QDeadlineTimer deadline(10'000);
  while ((status = statusOnNewConnection(service)) != 200 && !deadline.hasExpired())
    QTest::qWait(50);
  return status;
}
}  // namespace

class ConnectionsTest : public QObject {
  Q_OBJECT

private slots:
  void bareLineFeedsEndAHeaderBlock_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("LF only") << "GET " + kPath + " HTTP/1.1\nHost: x\n\n";
    QTest::newRow("CRLF lines, LF blank line") << "GET " + kPath + " HTTP/1.1\r\nHost: x\r\n\n";
    QTest::newRow("LF lines, CRLF blank line") << "GET " + kPath + " HTTP/1.1\nHost: x\n\r\n";
    QTest::newRow("blank lines before the request") << "\r\n\n" + kRequest;
  }
  void bareLineFeedsEndAHeaderBlock() {
    QFETCH(QByteArray, request);
    ServiceProcess service;
    QVERIFY2(startPoints(service, {}), qPrintable(service.output()));
    RawConnection connection;
    QVERIFY(connection.open(service.url(QStringLiteral("/"))));
    connection.send(request);
    const RawAnswer odd = connection.nextAnswer();
    QCOMPARE(odd.status, 200);
    QCOMPARE(odd.body, kPoints);
    // The next request on the same connection is measured from its own first byte: a header
    // block of exactly the size limit still fits.
    const QByteArray head = "GET " + kPath + " HTTP/1.1\r\nHost: x\r\nX-Filler: ";
    connection.send(head + QByteArray(kHeaderLimit - head.size() - 4, 'a') + "\r\n\r\n");
    const RawAnswer next = connection.nextAnswer();
    QCOMPARE(next.status, 200);
    QCOMPARE(next.body, kPoints);
  }

  void connectionsBeyondTheCapAreTurnedAway() {
    ServiceProcess service;
    QVERIFY2(startPoints(service, {QStringLiteral("--max-connections"), QStringLiteral("3")}),
             qPrintable(service.output()));
    std::array<RawConnection, 3> held;
    for (RawConnection& connection : held) {
      QVERIFY(connection.open(service.url(QStringLiteral("/"))));
      connection.send(kRequest);
      QCOMPARE(connection.nextAnswer().status, 200);
    }
    RawConnection extra;
    QVERIFY(extra.open(service.url(QStringLiteral("/"))));
    const QByteArray refused = extra.readUntilClosed();
    QVERIFY2(refused.startsWith("HTTP/1.1 503 "), refused.constData());
    QVERIFY(refused.contains("{\"error\":"));
    QVERIFY(extra.closed());
    // The connections within the cap are still served, and a closed one frees its place.
    held[1].send(kRequest);
    QCOMPARE(held[1].nextAnswer().status, 200);
    held[0].close();
    QCOMPARE(statusOnceServed(service), 200);
  }

  void theCapFitsTheDescriptorLimit() {
    ServiceProcess service;
    service.limitDescriptors(64);
    QVERIFY2(startPoints(service, {}), qPrintable(service.output()));  // 500 connections by default
    // More connections than the service has descriptors, each kept open once served: every one
    // is answered at once, those past the cap with 503.
    std::array<RawConnection, 80> held;
    int refused = 0;
    for (RawConnection& connection : held) {
      QVERIFY(connection.open(service.url(QStringLiteral("/"))));
      connection.send(kRequest);
      const int status = connection.nextAnswer(5'000).status;
      QVERIFY2(status == 200 || status == 503, qPrintable(QString::number(status)));
      refused += status == 503;
    }
    QVERIFY(refused > 0);
    const QString output = service.output();
    QVERIFY2(output.contains(QStringLiteral("--max-connections 500 lowered to")), qPrintable(output));
    for (RawConnection& connection : held)
      connection.close();
    QCOMPARE(statusOnceServed(service), 200);
  }

  void acceptingResumesAfterRunningOutOfDescriptors() {
    ServiceProcess service;
    QVERIFY2(startPoints(service, {}), qPrintable(service.output()));
    const auto pid = static_cast<pid_t>(service.processId());
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(pid);
    const auto openNow = [&] {
      return QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
    };
    // One connection's whole life first, and its descriptor given back. In a sanitizer build
    // this also lets the sanitizer learn the guard's type while it can still open the pipe it
    // checks memory with; out of descriptors it would take its own failure for a bad object.
    const auto idle = openNow();
    QCOMPARE(statusOnNewConnection(service), 200);
    QTRY_COMPARE(openNow(), idle);
    // Leave the running service room for two more descriptors, then crowd it.
    const auto open = openNow();
    QVERIFY(open > 0);
    rlimit previous{};
    QVERIFY(prlimit(pid, RLIMIT_NOFILE, nullptr, &previous) == 0);
    rlimit lowered = previous;
    lowered.rlim_cur = static_cast<rlim_t>(open + 2);
    QVERIFY(prlimit(pid, RLIMIT_NOFILE, &lowered, nullptr) == 0);
    std::array<RawConnection, 6> crowd;
    for (RawConnection& connection : crowd) {
      QVERIFY(connection.open(service.url(QStringLiteral("/"))));
      connection.send(kRequest);
    }
    int served = 0;
    for (RawConnection& connection : crowd)
      served += connection.nextAnswer(1'000).status == 200;
    QVERIFY2(served < int(crowd.size()), "the lowered limit left room for every connection");
    for (RawConnection& connection : crowd)
      connection.close();
    QVERIFY(prlimit(pid, RLIMIT_NOFILE, &previous, nullptr) == 0);
    // Descriptors are free again: new connections are taken without anyone's help.
    QVERIFY2(statusOnceServed(service) == 200, qPrintable(service.output()));
  }

  void slowRequestsAreCutOff_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("trickle");
    QTest::newRow("header") << "GET " + kPath + " HTTP/1.1\r\nHost: x\r\nX-Slow: " << QByteArray("a");
    QTest::newRow("body") << QByteArray("POST /getFinaPoint HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n")
                          << QByteArray("a");
  }
  void slowRequestsAreCutOff() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, trickle);
    ServiceProcess service;
    QVERIFY2(startPoints(service, {QStringLiteral("--request-timeout"), QStringLiteral("1"),
                                   QStringLiteral("--idle-timeout"), QStringLiteral("60")}),
             qPrintable(service.output()));
    RawConnection slow;
    QVERIFY(slow.open(service.url(QStringLiteral("/"))));
    QElapsedTimer sinceStarted;
    sinceStarted.start();
    slow.send(start);
    // A byte every 200 ms: never idle, never done.
    QByteArray answer;
    const QDeadlineTimer deadline(10'000);
    while (!slow.closed() && !deadline.hasExpired()) {
      slow.send(trickle);
      answer += slow.readUntilClosed(200);
    }
    QVERIFY2(slow.closed(), "the server kept a request that never ends");
    QVERIFY2(answer.startsWith("HTTP/1.1 408 "), answer.constData());
    const QString late = outOfTime(sinceStarted.elapsed(), 1'000);
    QVERIFY2(late.isEmpty(), qPrintable(late));
    QCOMPARE(statusOnNewConnection(service), 200);
  }

  void idleConnectionsAreClosed() {
    ServiceProcess service;
    QVERIFY2(startPoints(service, {QStringLiteral("--idle-timeout"), QStringLiteral("2")}),
             qPrintable(service.output()));
    RawConnection silent;
    QVERIFY(silent.open(service.url(QStringLiteral("/"))));
    QElapsedTimer sinceOpened;
    sinceOpened.start();
    RawConnection used;
    QVERIFY(used.open(service.url(QStringLiteral("/"))));
    used.send(kRequest);
    QCOMPARE(used.nextAnswer().status, 200);
    // Half-way through the idle time a request moves the close to the idle time after it.
    QTest::qWait(1'000);
    used.send(kRequest);
    QCOMPARE(used.nextAnswer().status, 200);
    QElapsedTimer sinceAnswered;
    sinceAnswered.start();
    QCOMPARE(silent.readUntilClosed(10'000), QByteArray());
    QVERIFY2(silent.closed(), "a connection that never sent a byte stayed open");
    QString late = outOfTime(sinceOpened.elapsed(), 2'000);
    QVERIFY2(late.isEmpty(), qPrintable(QStringLiteral("silent: ") + late));
    QCOMPARE(used.readUntilClosed(10'000), QByteArray());
    QVERIFY2(used.closed(), "a connection idle after its answers stayed open");
    late = outOfTime(sinceAnswered.elapsed(), 2'000);
    QVERIFY2(late.isEmpty(), qPrintable(QStringLiteral("used: ") + late));
  }
};

QTEST_GUILESS_MAIN(ConnectionsTest)
#include "tst_connections.moc"
