// SPDX-License-Identifier: GPL-3.0-or-later
// The loopback redirect receiver: what it accepts, what it refuses, and that it is closed after
// every outcome.
#include <mirlo/clock.h>
#include <mirlo/sign_in/loopback_listener.h>

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

using namespace mirlo;
using namespace mirlo::sign_in;
using Status = LoopbackListener::Outcome::Status;
using namespace std::chrono_literals;

// Drives a LoopbackListener over real connections on this machine and checks three things: the
// page the browser gets, the outcome the waiting caller gets, and whether the port still takes
// connections. A test calls listen, then expectState and waitForRedirect, and then visit plays the
// browser; tests that change this order do so to show what the listener makes of it. Listener and
// visitor share one thread, so each wait has to run the event loop for the other side to get its
// turn. Where the time limit matters, a ManualClock moves it by hand. The declaration lets QTest
// carry Status in a table column.
Q_DECLARE_METATYPE(LoopbackListener::Outcome::Status)

namespace {
struct Page {
  // Stays 0 when no HTTP answer came, because an absent attribute converts to 0; a comparison with
  // 200, 400 or 404 then fails.
  int status = 0;
  QString text;
};

// What a browser sees when it goes to path on the listener.
Page visit(QNetworkAccessManager& network, const QUrl& listener, const QString& pathAndQuery) {
  // The caller owns the reply that get returns. Resolving a path such as /favicon.ico keeps the
  // listener's host and port and replaces only what follows them.
  std::unique_ptr<QNetworkReply> reply(
      network.get(QNetworkRequest(listener.resolved(QUrl(pathAndQuery)))));
  // waitFor runs an event loop, which is what lets a listener in this same thread accept the
  // request and answer it.
  QCoro::waitFor(qCoro(reply.get()).waitForFinished());
  return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
          QString::fromUtf8(reply->readAll())};
}

// Anything but a finished connection within two seconds counts as refused, an unreachable host
// included. No event loop is needed: the system completes the handshake for a listening socket
// before the program accepts it.
bool refusesConnections(quint16 port, const QHostAddress& host = QHostAddress::LocalHost) {
  QTcpSocket socket;
  socket.connectToHost(host, port);
  socket.waitForConnected(2000);
  return socket.state() != QAbstractSocket::ConnectedState;
}
}  // namespace

class TestLoopbackListener : public QObject {
  Q_OBJECT

private:
  QNetworkAccessManager network_;

private slots:
  void answersAndCloses_data() {
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("errorPart");

    // The code carries an escaped slash and plus (%2F, %2B). The test compares callbackUrl with
    // the whole address, so a listener that decoded them on the way would fail here.
    QTest::newRow("code with our state")
        << "/?code=4%2F0Ab-c%2Bd&state=s3cr3t-state&scope=openid" << Status::Received << 200 << "";
    // The plus signs of the query stand for spaces, so The+person+refused. is expected back as
    // "The person refused." The browser still gets 200, since its request was answered properly.
    QTest::newRow("provider error")
        << "/?error=access_denied&error_description=The+person+refused.&state=s3cr3t-state"
        << Status::ProviderError << 200 << "access_denied (The person refused.)";
  }
  void answersAndCloses() {
    QFETCH(QString, redirect);
    QFETCH(Status, status);
    QFETCH(int, httpStatus);
    QFETCH(QString, errorPart);

    ManualClock clock;
    ScopedClock scoped(clock);
    LoopbackListener listener;
    QCOMPARE(listener.listen(), std::nullopt);
    listener.expectState(QStringLiteral("s3cr3t-state"));
    const QUrl address = listener.redirectUri();
    const auto port = static_cast<quint16>(address.port());
    QCOMPARE(address.host(), QStringLiteral("127.0.0.1"));
    // Bound to 127.0.0.1 alone: no other address of this machine, loopback or not, reaches it.
    QVERIFY(!refusesConnections(port));
    QList<QHostAddress> others = QNetworkInterface::allAddresses();
    others << QHostAddress(QStringLiteral("127.0.0.2")) << QHostAddress::LocalHostIPv6;
    for (const QHostAddress& other : others) {
      if (other != QHostAddress::LocalHost)
        QVERIFY2(refusesConnections(port, other), qPrintable(other.toString()));
    }
    auto waiting = listener.waitForRedirect(60s);

    const Page page = visit(network_, address, redirect);
    const LoopbackListener::Outcome outcome = QCoro::waitFor(std::move(waiting));

    QCOMPARE(outcome.status, status);
    QCOMPARE(page.status, httpStatus);
    QVERIFY(page.text.contains(QStringLiteral("close this window")));
    if (status == Status::Received) {
      QCOMPARE(outcome.callbackUrl, address.resolved(QUrl(redirect)));
    } else {
      QVERIFY2(outcome.error.contains(errorPart), qPrintable(outcome.error));
    }
    // The listener's own word is checked first, then the port itself with a real connection
    // attempt.
    QVERIFY(!listener.isListening());
    QVERIFY(refusesConnections(port));
  }

  // Any local program or page that finds the port may send it a request: one without our state
  // is refused, and the listener goes on waiting for the browser's real answer.
  void aWrongStateIsRefusedAndTheWaitGoesOn_data() {
    QTest::addColumn<QString>("forged");
    QTest::addColumn<bool>("stateKnown");
    QTest::newRow("code with another state") << "/?code=stolen&state=another" << true;
    QTest::newRow("code without a state") << "/?code=stolen" << true;
    QTest::newRow("error with another state") << "/?error=access_denied&state=another" << true;
    // The state in this request is the right one, but expectState has not been called yet, so the
    // listener has nothing to hold it against and must refuse.
    QTest::newRow("before the state is known") << "/?code=early&state=s3cr3t-state" << false;
  }
  void aWrongStateIsRefusedAndTheWaitGoesOn() {
    QFETCH(QString, forged);
    QFETCH(bool, stateKnown);
    ManualClock clock;
    ScopedClock scoped(clock);
    LoopbackListener listener;
    QCOMPARE(listener.listen(), std::nullopt);
    if (stateKnown) listener.expectState(QStringLiteral("s3cr3t-state"));
    auto waiting = listener.waitForRedirect(60s);

    const Page refused = visit(network_, listener.redirectUri(), forged);
    QCOMPARE(refused.status, 400);
    QVERIFY(refused.text.contains(QStringLiteral("start the sign-in again")));
    // Gives a wait that was wrongly ended the chance to finish, so that isReady below would show
    // it.
    QCoreApplication::processEvents();
    QVERIFY(!waiting.isReady());
    QVERIFY(listener.isListening());

    // For the row with stateKnown false this is the first call; in the other rows it sets the same
    // state again.
    listener.expectState(QStringLiteral("s3cr3t-state"));
    const QString real = QStringLiteral("/?code=real&state=s3cr3t-state");
    QCOMPARE(visit(network_, listener.redirectUri(), real).status, 200);
    const LoopbackListener::Outcome outcome = QCoro::waitFor(std::move(waiting));
    QCOMPARE(outcome.status, Status::Received);
    QCOMPARE(outcome.callbackUrl, listener.redirectUri().resolved(QUrl(real)));
  }

  void otherPathsDoNotEndTheWait() {
    LoopbackListener listener;
    QCOMPARE(listener.listen(), std::nullopt);
    listener.expectState(QStringLiteral("state"));
    auto waiting = listener.waitForRedirect(60s);
    // A browser may ask for an icon by itself. An unknown path gets 404, unlike a wrong state on
    // the right path, which gets 400.
    QCOMPARE(visit(network_, listener.redirectUri(), QStringLiteral("/favicon.ico")).status, 404);
    QVERIFY(listener.isListening());
    QCOMPARE(visit(network_, listener.redirectUri(), QStringLiteral("/?code=c&state=state")).status,
             200);
    QCOMPARE(QCoro::waitFor(std::move(waiting)).status, Status::Received);
  }

  void noAnswerEndsAfterTheTimeLimit() {
    ManualClock clock;
    ScopedClock scoped(clock);
    LoopbackListener listener;
    QCOMPARE(listener.listen(), std::nullopt);
    listener.expectState(QStringLiteral("state"));
    const auto port = static_cast<quint16>(listener.redirectUri().port());
    auto waiting = listener.waitForRedirect(60s);

    // The steps add up to 30 + 29 = 59 seconds, still waiting, and then 60, timed out. Had the
    // forged answer at 30 restarted the limit, the wait would last until 90.
    clock.advance(30s);
    // A forged answer on the way neither ends the wait nor moves its end.
    const QString forged = QStringLiteral("/?code=stolen&state=another");
    QCOMPARE(visit(network_, listener.redirectUri(), forged).status, 400);
    clock.advance(29s);
    QCoreApplication::processEvents();
    QVERIFY(!waiting.isReady());
    QVERIFY(listener.isListening());
    clock.advance(1s);
    const LoopbackListener::Outcome outcome = QCoro::waitFor(std::move(waiting));
    QCOMPARE(outcome.status, Status::TimedOut);
    QCOMPARE(outcome.error, QStringLiteral("No answer from the browser within 60 seconds."));
    QVERIFY(refusesConnections(port));
  }

  // The redirect arrives while nobody waits, so the listener has to keep the outcome for the later
  // waitForRedirect.
  void anAnswerBeforeTheWaitCounts() {
    LoopbackListener listener;
    QCOMPARE(listener.listen(), std::nullopt);
    listener.expectState(QStringLiteral("state"));
    QCOMPARE(visit(network_, listener.redirectUri(), QStringLiteral("/?code=c&state=state")).status,
             200);
    QCOMPARE(QCoro::waitFor(listener.waitForRedirect(60s)).status, Status::Received);
  }

  void refusesWhatIsNotABrowserRedirect() {
    LoopbackListener listener;
    QCOMPARE(listener.listen(), std::nullopt);
    listener.expectState(QStringLiteral("state"));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost,
                         static_cast<quint16>(listener.redirectUri().port()));
    QVERIFY(socket.waitForConnected(2000));
    // Code and state are the expected ones, so the refusal has to come from the rest of the
    // request: the POST method or the foreign Host.
    socket.write("POST /?code=c&state=state HTTP/1.1\r\nHost: x\r\n\r\n");
    // qWaitFor keeps events running so that the listener can answer; a blocking wait on the socket
    // would hold up the thread both share. A closed connection ends the wait too.
    QVERIFY(QTest::qWaitFor([&] {
      return socket.bytesAvailable() > 0 || socket.state() != QAbstractSocket::ConnectedState;
    }));
    QVERIFY(socket.readAll().startsWith("HTTP/1.1 400"));
    QVERIFY(listener.isListening());
  }

};

QTEST_GUILESS_MAIN(TestLoopbackListener)
#include "test_loopback_listener.moc"
