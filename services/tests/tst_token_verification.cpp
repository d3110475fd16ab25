// SPDX-License-Identifier: GPL-3.0-or-later
// Production-mode token checks over real HTTP: RS256 tokens signed with key pairs made here,
// whose certificates the service reads from a file or fetches from an address that rotates
// them (as Google's does, announcing their lifetime with Cache-Control max-age) or that fails
// at first; plain-http addresses elsewhere are refused.
#include <mirlo/testing/test_path.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>
#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerResponse>
#include <QtTest/QTest>

#include "support/http.h"
#include "support/service_process.h"
#include "support/tokens.h"

using namespace mirlo::testing;

namespace {
// Runs the record service as a process of its own and judges its token checks by HTTP status: 200
// for an accepted token, 401 for a refused one, 503 while it has no keys yet. initTestCase starts
// one service from a certificate file, and the tests of signed and refused tokens share it. The
// tests about fetching start their own, each reading from a CertificatePublisher that they steer
// with publish() and watch through its counters. All draw on two key pairs: published_, whose
// certificate is in the file, and other_, unknown to the shared service and the new key in the
// rotation.
const QString kProject = QStringLiteral("mirlo-production");

Headers withToken(const QByteArray& token) { return {{QByteArrayLiteral("firebase-id-token"), token}}; }

// The status of listing the token's swims.
int listStatus(const ServiceProcess& service, const QByteArray& token) {
  return httpGet(service.url(QStringLiteral("/user/records/see/")), withToken(token)).status;
}

// The certificates argument is either a file path or an http address; both go through the same
// option.
QStringList productionArguments(const QString& certificates) {
  return {QStringLiteral("--mode"), QStringLiteral("production"), QStringLiteral("--project"), kProject,
          QStringLiteral("--certificates"), certificates};
}
// A stand-in for Google's certificate address on its own thread (the tests block while they
// wait for the service): serves the current set with a one-second lifetime, or 503 when empty.
class CertificatePublisher : public QThread {
public:
  // Ending the event loop lets run() return, which destroys its server; waiting keeps the mutex
  // and counters alive until the thread has stopped using them.
  ~CertificatePublisher() override {
    quit();
    wait();
  }
  // Hides QThread::start() to return only once run() has tried to listen, so address() holds a
  // real port afterwards. False means that listening failed.
  bool start() {
    QThread::start();
    QMutexLocker lock(&mutex_);
    // A negative port means not tried yet, while listen() leaves 0 on failure. Testing it in a
    // loop covers both a stray wake-up and a thread that listened before this one began to wait.
    while (port_ < 0)
      ready_.wait(&mutex_);
    return port_ > 0;
  }
  // May be called before start() as well as while serving; the next fetch sees the new set. An
  // empty array turns the answers into 503.
  void publish(const QByteArray& json) {
    QMutexLocker lock(&mutex_);
    served_ = json;
  }
  QString address() {
    QMutexLocker lock(&mutex_);
    return QStringLiteral("http://127.0.0.1:%1/certificates").arg(port_);
  }
  int fetches() {
    QMutexLocker lock(&mutex_);
    return fetches_;
  }
  // Fetches answered 503.
  int refusals() {
    QMutexLocker lock(&mutex_);
    return refusals_;
  }

protected:
  void run() override {
    // Lives on this thread's stack, so the server is created, used and destroyed on the thread
    // whose event loop drives it.
    QHttpServer server;
    server.route(QStringLiteral("/certificates"), [this] {
      QMutexLocker lock(&mutex_);
      // Counts refused fetches too, so fetches() is never below refusals().
      ++fetches_;
      if (served_.isEmpty()) {
        ++refusals_;
        return QHttpServerResponse(QHttpServerResponse::StatusCode::ServiceUnavailable);
      }
      QHttpServerResponse response(QByteArrayLiteral("application/json"), served_);
      response.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("public, max-age=1, must-revalidate"));
      return response;
    });
    {
      // The lock must end before exec(): the route handler and the accessors take the same mutex
      // and would otherwise block for good.
      QMutexLocker lock(&mutex_);
      // Port 0 lets the system pick a free one, so publishers do not collide.
      port_ = server.listen(QHostAddress::LocalHost, 0);
      ready_.wakeAll();
    }
    exec();
  }

private:
  QMutex mutex_;
  QWaitCondition ready_;
  int port_ = -1;
  int fetches_ = 0;
  int refusals_ = 0;
  QByteArray served_;
};
}  // namespace

class TokenVerificationTest : public QObject {
  Q_OBJECT

private:
  // Declared before service_, so it is destroyed after it: the folder with the database goes only
  // once the service object is gone.
  QTemporaryDir scratch_{(mirlo::testing::testPath("MIRLO_TEST_SCRATCH") + QStringLiteral("/tokens-XXXXXX"))};
  SigningKeyPair published_;
  SigningKeyPair other_;
  ServiceProcess service_;

  QStringList databaseArguments(const char* name) const {
    return {QStringLiteral("--database"), scratch_.filePath(QLatin1String(name))};
  }

private slots:
  void initTestCase() {
    QVERIFY(scratch_.isValid());
    const QString path = scratch_.filePath(QStringLiteral("certificates.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(certificatesJson({{QStringLiteral("key-1"), &published_}}));
    // Closing writes out the buffered JSON before the service is started on it.
    file.close();
    QVERIFY2(service_.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), productionArguments(path) + databaseArguments("file.sqlite")),
             qPrintable(service_.output()));
  }

  void signedTokenOpensEveryEndpoint() {
    const QByteArray token = published_.sign(QStringLiteral("key-1"), idTokenClaims(QStringLiteral("ada"), kProject));
    const Headers headers = withToken(token);
    QCOMPARE(httpGet(service_.url(QStringLiteral("/user/records/new/")), headers).status, 200);
    QCOMPARE(httpGet(service_.url(QStringLiteral("/user/records/see/")), headers).status, 200);
    // No record is called "none", so 404 shows that the token was accepted and the lookup was
    // reached; a refused token would give 401.
    QCOMPARE(httpPost(service_.url(QStringLiteral("/user/records/delete/")), R"({"request": "none"})", headers).status, 404);
    QVERIFY2(!service_.output().contains(QString::fromLatin1(token)), "a token reached the log");
  }

  void refusedTokens_data() {
    QTest::addColumn<QByteArray>("token");
    const QJsonObject valid = idTokenClaims(QStringLiteral("ada"), kProject);
    // Copies the valid claims and replaces one, so that a row built with it has a single reason to
    // be refused.
    const auto changed = [&valid](const char* name, const QJsonValue& value) {
      QJsonObject claims = valid;
      claims.insert(QLatin1String(name), value);
      return claims;
    };
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray good = published_.sign(QStringLiteral("key-1"), valid);

    // The key ID is one the service knows, so only the signature check can refuse this token.
    QTest::newRow("signed by another key under the published ID") << other_.sign(QStringLiteral("key-1"), valid);
    QTest::newRow("key ID not published") << other_.sign(QStringLiteral("key-2"), valid);
    QTest::newRow("no key ID") << published_.sign(QString(), valid);
    QByteArray tampered = good;
    const QList<QByteArray> parts = good.split('.');
    // Header and signature stay as signed and only the middle part is replaced, encoded as tokens
    // are: base64url without padding.
    tampered = parts[0] + '.' +
               QJsonDocument(changed("sub", QStringLiteral("eve"))).toJson(QJsonDocument::Compact)
                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) +
               '.' + parts[2];
    QTest::newRow("payload changed after signing") << tampered;
    QTest::newRow("signature cut") << good.chopped(10);
    QTest::newRow("expired") << published_.sign(QStringLiteral("key-1"), changed("exp", now - 120));
    QTest::newRow("issued in the future") << published_.sign(QStringLiteral("key-1"), changed("iat", now + 300));
    QTest::newRow("other audience") << published_.sign(QStringLiteral("key-1"), changed("aud", QStringLiteral("someone-else")));
    QTest::newRow("other issuer")
        << published_.sign(QStringLiteral("key-1"), changed("iss", QStringLiteral("https://accounts.google.com")));
    QTest::newRow("empty subject") << published_.sign(QStringLiteral("key-1"), changed("sub", QString()));
    QTest::newRow("unsigned emulator token") << unsignedToken(valid);
    // The public certificate used as an HMAC secret: the classic algorithm confusion.
    const QJsonObject hsHeader{{QStringLiteral("alg"), QStringLiteral("HS256")}, {QStringLiteral("kid"), QStringLiteral("key-1")}};
    const QByteArray unsignedHs = compactToken(hsHeader, valid, {});
    // What gets signed is header and payload joined by a dot, so everything from the last dot on
    // is dropped before the HMAC is computed.
    const QByteArray hsInput = unsignedHs.left(unsignedHs.lastIndexOf('.'));
    QTest::newRow("HS256 keyed with the certificate")
        << compactToken(hsHeader, valid,
                        QMessageAuthenticationCode::hash(hsInput, published_.certificatePem(), QCryptographicHash::Sha256));
  }
  void refusedTokens() {
    QFETCH(QByteArray, token);
    QCOMPARE(listStatus(service_, token), 401);
  }

  void requestsWaitForTheFirstKeys() {
    CertificatePublisher publisher;  // 503 until keys are published
    QVERIFY(publisher.start());
    ServiceProcess waiting;
    QVERIFY2(waiting.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"),
                           productionArguments(publisher.address()) + databaseArguments("waiting.sqlite")),
             qPrintable(waiting.output()));
    const QByteArray token = published_.sign(QStringLiteral("key-1"), idTokenClaims(QStringLiteral("ada"), kProject));
    const HttpReply early = httpGet(waiting.url(QStringLiteral("/user/records/see/")), withToken(token));
    QCOMPARE(early.status, 503);
    QVERIFY(early.json().object().value(QStringLiteral("error")).isString());
    // Clients are told when to come back, in seconds.
    bool whole = false;
    // toInt() sets whole before the right-hand side reads it. "5" passes; "0", "1.5" or a date in
    // words fails.
    QVERIFY2(early.retryAfter.toInt(&whole) > 0 && whole, early.retryAfter.constData());
    // A request without a token is refused even while there are no keys, since no key could make
    // it acceptable.
    QCOMPARE(httpGet(waiting.url(QStringLiteral("/user/records/see/"))).status, 401);
    // The fetch is tried again, and requests are served once it succeeds. The keys are
    // published only after a first fetch was refused, however slowly the service started.
    QTRY_VERIFY_WITH_TIMEOUT(publisher.refusals() >= 1, 15'000);
    publisher.publish(certificatesJson({{QStringLiteral("key-1"), &published_}}));
    QTRY_COMPARE_WITH_TIMEOUT(listStatus(waiting, token), 200, 15'000);
    // At least one fetch was refused and a later one brought the keys, hence two.
    QVERIFY(publisher.fetches() >= 2);
  }

  void certificatesOverPlainHttpFromElsewhereAreRefused_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("another host") << "http://certs.example/keys";
    // The name begins with the loopback address but belongs to another domain, which a mere prefix
    // comparison would let through.
    QTest::newRow("a host named like loopback") << "http://127.0.0.1.certs.example/keys";
  }
  void certificatesOverPlainHttpFromElsewhereAreRefused() {
    QFETCH(QString, source);
    QString output;
    // The service is expected to end by itself with code 2 and to mention https in its output,
    // rather than start and refuse requests later.
    const int code = ServiceProcess::runToExit(
        mirlo::testing::testPath("MIRLO_RECORD_SERVICE"),
        productionArguments(source) + databaseArguments("refused.sqlite") +
            QStringList{QStringLiteral("--port"), QStringLiteral("0")},
        &output);
    QCOMPARE(code, 2);
    QVERIFY2(output.contains(QStringLiteral("https")), qPrintable(output));
  }

  void rotatedKeysAreFetchedWhenTheirLifetimeEnds() {
    CertificatePublisher publisher;
    // Published before the server starts, so no fetch can meet an empty set; the check for zero
    // refusals further down relies on this.
    publisher.publish(certificatesJson({{QStringLiteral("old"), &published_}}));
    QVERIFY(publisher.start());
    ServiceProcess fetching;
    QVERIFY2(fetching.start(mirlo::testing::testPath("MIRLO_RECORD_SERVICE"),
                            productionArguments(publisher.address()) + databaseArguments("fetched.sqlite")),
             qPrintable(fetching.output()));

    const QJsonObject claims = idTokenClaims(QStringLiteral("ada"), kProject);
    const auto status = [&fetching](const QByteArray& token) { return listStatus(fetching, token); };
    // Served from the start; the first fetch is under way.
    QTRY_COMPARE_WITH_TIMEOUT(status(published_.sign(QStringLiteral("old"), claims)), 200, 10'000);
    // The keys have arrived by now, so an unknown key ID gives 401 and no longer 503.
    QCOMPARE(status(other_.sign(QStringLiteral("new"), claims)), 401);

    // Google rotates: the new key appears and the old one goes.
    publisher.publish(certificatesJson({{QStringLiteral("new"), &other_}}));
    // The one-second lifetime sent by the publisher is what makes a new fetch due well within this
    // wait.
    QTRY_COMPARE_WITH_TIMEOUT(status(other_.sign(QStringLiteral("new"), claims)), 200, 15'000);
    // A fetched set replaces the earlier one instead of adding to it, so a withdrawn key stops
    // working.
    QCOMPARE(status(published_.sign(QStringLiteral("old"), claims)), 401);
    QVERIFY(publisher.fetches() >= 2);

    // While the address fails, the keys already fetched stay in use.
    QCOMPARE(publisher.refusals(), 0);
    publisher.publish({});
    QTRY_VERIFY_WITH_TIMEOUT(publisher.refusals() >= 1, 10'000);
    // Asked only after a failed fetch has been counted, so the answer rests on keys kept from
    // before.
    QCOMPARE(status(other_.sign(QStringLiteral("new"), claims)), 200);
  }
};

QTEST_GUILESS_MAIN(TokenVerificationTest)
#include "tst_token_verification.moc"
