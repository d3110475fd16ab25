// SPDX-License-Identifier: GPL-3.0-or-later
// The backend over HTTP against the test double: what goes on the wire (paths, header order,
// charset only on the POSTs, "null" without a user, the points addresses in order), how answers
// are read (status words, charsets, redirects not followed), the debug-log lines of the POSTs,
// and the limits of time and size.
#include "fakes.h"
#include "records/http_backend.h"
#include "records/http_exchange.h"
#include "http_test_double.h"
#include "running.h"

#include <mirlo/clock.h>

#include <QtTest/QtTest>

using namespace mirlo;
using test::HttpTestDouble;
using test::start;

namespace {

// Ignores its flag and yields the same token each time, so tests can compare the header with a
// fixed "id-token".
QCoro::Task<std::optional<QString>> signedIn(bool) { co_return QStringLiteral("id-token"); }

// Processes events until the call has ended, for at most 10 s. On a timeout the macro records the
// failure and returns from this helper alone, so the calling test goes on with its next line.
template <typename T>
void finish(const std::shared_ptr<test::Running<T>>& running) {
  QTRY_VERIFY_WITH_TIMEOUT(running->done, 10000);
}

}  // namespace

// One double and one backend serve all the tests. init() empties the recorded requests but leaves
// the answers alone, so a test sets the answers it depends on before it calls the backend.
class BackendWireTest : public QObject {
  Q_OBJECT

  HttpTestDouble service_;
  // Must stay below service_: members are initialised in the order they are declared, and this one
  // reads the double's address. Both addresses are the same double, so records and points requests
  // land in one list, in the order they came.
  HttpBackend backend_{service_.baseUrl(), service_.baseUrl()};

  // Covers the four records paths only; tests of the points set an answer for /getFinaPoint
  // themselves.
  void answerEverything() {
    for (const char* path : {"/user/records/see/", "/user/records/new/", "/user/records/add_m/", "/user/records/delete/"})
      service_.setAnswer(path, HttpTestDouble::json(R"({"data":[]})"));
  }

private slots:
  // getUserRecords takes the session's token: a signed-in user's, unless a test says otherwise.
  void init() {
    // The tests compare exact request counts, and this runs before each data row too, so a request
    // left from an earlier row would break the count.
    service_.requests.clear();
    test::StandInIdentity::attach(true, signedIn);
  }

  // The "add" body is both what the test hands over and what must arrive, byte for byte; its Ñ
  // takes two bytes in UTF-8 and so shows the encoding. The "delete" body is built by the backend
  // from the bare id "rec-1".
  void recordRequests_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("list") << "see" << QByteArray("GET") << QByteArray("/user/records/see/")
                          << QByteArray("application/json") << QByteArray();
    QTest::newRow("new user") << "new" << QByteArray("GET") << QByteArray("/user/records/new/")
                              << QByteArray("application/json") << QByteArray();
    QTest::newRow("add") << "add" << QByteArray("POST") << QByteArray("/user/records/add_m/")
                         << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"date":"2023/09/05","style":"Ñ"})");
    QTest::newRow("delete") << "delete" << QByteArray("POST") << QByteArray("/user/records/delete/")
                            << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"request":"rec-1"})");
  }

  void recordRequests() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    answerEverything();
    test::LogLines log;
    // The list call is given no token: its "id-token" comes from signedIn, attached in init(). The
    // other three receive it as an argument.
    if (operation == "see") finish(start(backend_.getUserRecords()));
    if (operation == "new") finish(start(backend_.newUser("id-token")));
    if (operation == "add") finish(start(backend_.postUserRecords("id-token", QString::fromUtf8(body))));
    if (operation == "delete") finish(start(backend_.deleteUserRecord("id-token", "rec-1")));
    // Rules out a second request, and comes before first(), which needs a list that is not empty.
    QCOMPARE(service_.requests.size(), 1);
    const HttpTestDouble::Request& request = service_.requests.first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.header("Content-Type"), contentType);
    QCOMPARE(request.header("firebase-id-token"), QByteArray("id-token"));
    // A missing header has position -1 and would pass as the earlier one, so this check means
    // something only after the two comparisons above have shown that both headers are there.
    QVERIFY(request.headerPosition("Content-Type") < request.headerPosition("firebase-id-token"));
    QCOMPARE(request.body, body);
    // Only the two POSTs write to the debug log.
    QCOMPARE(log.lines.size(), method == "POST" ? 2 : 0);
  }

  // Replaces the identity that init() attached. The header is still sent, with the four letters
  // null as its value, rather than being left out.
  void nobodySignedInSendsNull() {
    answerEverything();
    test::StandInIdentity::attach(false);
    finish(start(backend_.getUserRecords()));
    QCOMPARE(service_.requests.first().header("firebase-id-token"), QByteArray("null"));
  }

  void withoutATokenNothingIsSent() {
    answerEverything();
    const auto added = start(backend_.postUserRecords({}, "{}"));
    const auto deleted = start(backend_.deleteUserRecord({}, "rec-1"));
    const auto announced = start(backend_.newUser({}));
    // Checked without finish(): the three calls must already have failed when start() returns,
    // before any event is processed.
    QVERIFY(added->threw<MissingToken>() && deleted->threw<MissingToken>() && announced->threw<MissingToken>());
    // Gives a request sent by mistake time to arrive; without the wait the list could be empty
    // merely because nothing had been delivered yet.
    QTest::qWait(100);
    QVERIFY(service_.requests.isEmpty());
  }

  // 201 and 204 are successes in HTTP too, yet count as no status word here: the rule is 200
  // exactly, not the whole 2xx range.
  void statusWordOnlyFor200_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("201") << 201 << false;
    QTest::newRow("204") << 204 << false;
    QTest::newRow("302, not followed") << 302 << false;
    QTest::newRow("307, body not sent again") << 307 << false;
    QTest::newRow("308, body not sent again") << 308 << false;
    QTest::newRow("404") << 404 << false;
    QTest::newRow("500") << 500 << false;
  }

  // Each row sends the same body with "Success" in it, so the status alone decides whether the
  // word is returned.
  void statusWordOnlyFor200() {
    QFETCH(int, status);
    QFETCH(bool, success);
    HttpTestDouble::Answer answer = HttpTestDouble::json(R"({"result":"Success"})", "application/json", status);
    // Added for all statuses, but it matters for 302, 307 and 308: it names a path on the same
    // double, so a redirect that was followed would show up as an extra request.
    answer.headers.append(test::RawHeaders::value_type("Location", "/user/records/see/"));
    service_.setAnswer("/user/records/add_m/", answer);
    service_.setAnswer("/user/records/delete/", answer);
    const auto added = start(backend_.postUserRecords("id-token", "{}"));
    finish(added);
    const auto deleted = start(backend_.deleteUserRecord("id-token", "rec-1"));
    finish(deleted);
    for (const auto& outcome : {added, deleted}) {
      // A status other than 200 is not an exception: the call ends normally with an empty
      // optional. Hence two levels, the outcome's value and the optional word within it, and the
      // double dereference below.
      QVERIFY(!outcome->error);
      QCOMPARE(outcome->value->has_value(), success);
      if (success) QCOMPARE(**outcome->value, QStringLiteral("Success"));
    }
    // One request for the add and one for the delete. Following a 307 or 308 would repeat the POST
    // with its body and raise the count.
    QCOMPARE(service_.requests.size(), 2);
  }

  void getReturnsTheBodyWhateverTheStatusAndFollowsNoRedirect() {
    HttpTestDouble::Answer moved = HttpTestDouble::json(R"({"moved":true})", "application/json", 302);
    moved.headers.append(test::RawHeaders::value_type("Location", "/elsewhere/"));
    service_.setAnswer("/user/records/see/", moved);
    // A real answer waits at the redirect's target, so following it would return the empty list
    // instead of the "moved" body and also add a third request.
    service_.setAnswer("/elsewhere/", HttpTestDouble::json(R"({"data":[]})"));
    service_.setAnswer("/user/records/new/", HttpTestDouble::json("Internal Server Error", "text/plain", 500));
    const auto list = start(backend_.getUserRecords());
    finish(list);
    QCOMPARE(*list->value, QStringLiteral(R"({"moved":true})"));
    const auto announced = start(backend_.newUser("id-token"));
    finish(announced);
    QCOMPARE(*announced->value, QStringLiteral("Internal Server Error"));
    QCOMPARE(service_.requests.size(), 2);
  }

  // Three cases lead to the text: a charset that is named and known is used, JSON types without
  // one are read as UTF-8, and everything else here falls back to ISO-8859-1.
  void charsets_data() {
    QTest::addColumn<QByteArray>("contentType");  // empty: no Content-Type header
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("JSON without charset is UTF-8 (RFC 8259), not ISO-8859-1")
        << QByteArray("application/json") << QByteArray("\"caf\xc3\xa9\"") << QStringLiteral("\"café\"");
    QTest::newRow("+json without charset is UTF-8 too")
        << QByteArray("application/problem+json") << QByteArray("\xc3\xa9") << QStringLiteral("é");
    QTest::newRow("named UTF-8") << QByteArray("application/json; charset=utf-8") << QByteArray("\xc3\xa9")
                                 << QStringLiteral("é");
    QTest::newRow("quoted and upper case") << QByteArray("application/json;CHARSET=\"UTF-8\"") << QByteArray("\xc3\xa9")
                                           << QStringLiteral("é");
    QTest::newRow("named ISO-8859-1") << QByteArray("application/json; charset=iso-8859-1") << QByteArray("\xe9")
                                      << QStringLiteral("é");
    // The two bytes C3 A9 are one é in UTF-8 but two characters, Ã and ©, in ISO-8859-1, so the
    // expected text shows which decoding was used.
    QTest::newRow("other type without charset") << QByteArray("text/html") << QByteArray("\xc3\xa9")
                                                << QStringLiteral("Ã©");
    QTest::newRow("no Content-Type") << QByteArray() << QByteArray("\xc3\xa9") << QStringLiteral("Ã©");
    // The single byte E9 is é in ISO-8859-1 and not valid UTF-8 by itself, so this row passes only
    // with the ISO-8859-1 fallback.
    QTest::newRow("unknown charset") << QByteArray("text/plain; charset=x-nonsense") << QByteArray("\xe9")
                                     << QStringLiteral("é");
  }

  void charsets() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    // Built by hand instead of with json(), so that a row can leave the Content-Type header out
    // altogether.
    HttpTestDouble::Answer answer{200, {}, body, false};
    if (!contentType.isEmpty()) answer.headers.append({"Content-Type", contentType});
    service_.setAnswer("/user/records/see/", answer);
    const auto list = start(backend_.getUserRecords());
    finish(list);
    QCOMPARE(*list->value, text);
  }

  // Credentials redacted, and no control character of the service's on the header line.
  void postsLogHeadersWithCredentialsRedactedThenTheBody() {
    HttpTestDouble::Answer answer = HttpTestDouble::json(R"({"result":"Success"})");
    answer.headers.append(test::RawHeaders::value_type("Set-Cookie", "session=secret-1"));
    // Lower case here and mixed case in the next header: names must be matched without regard to
    // case, while the log keeps them spelled as they came.
    answer.headers.append(test::RawHeaders::value_type("authorization", "Bearer secret-2"));
    answer.headers.append(test::RawHeaders::value_type("Firebase-ID-Token", "secret-3"));
    answer.headers.append(test::RawHeaders::value_type("X-Request-Id", "42"));
    answer.headers.append(test::RawHeaders::value_type("X-Note", "a\x1b[31mb"));
    service_.setAnswer("/user/records/delete/", answer);
    test::LogLines log;
    finish(start(backend_.deleteUserRecord("id-token", "rec-1")));
    QCOMPARE(log.lines.size(), 2);
    // Headers keep the order in which they were sent. The length 20 is that of
    // {"result":"Success"}; this header and Connection are not set by the test but are logged like
    // the others.
    QCOMPARE(log.lines[0], QStringLiteral("{Content-Type: application/json, Set-Cookie: <redacted>, "
                                          "authorization: <redacted>, Firebase-ID-Token: <redacted>, "
                                          "X-Request-Id: 42, X-Note: a\\u001b[31mb, Content-Length: 20, "
                                          "Connection: close}"));
    QCOMPARE(log.lines[1], QStringLiteral(R"({"result":"Success"})"));
  }

  // The body's line is one line of plain text, whatever the service sends.
  void loggedBodiesHoldNoControlCharacters_data() {
    QTest::addColumn<QByteArray>("body");  // UTF-8
    QTest::addColumn<QString>("line");
    QTest::newRow("a forged line") << QByteArray("refused\nFake line") << R"(refused\u000aFake line)";
    QTest::newRow("carriage return and tab") << QByteArray("a\rb\tc") << R"(a\u000db\u0009c)";
    QTest::newRow("terminal colours") << QByteArray("\x1b[31mred\x1b[0m") << R"(\u001b[31mred\u001b[0m)";
    // The explicit length 4 is needed: without it the QByteArray would end at the NUL and hold
    // only the "a".
    QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7f", 4) << R"(a\u0000b\u007f)";
    // C2 85 is U+0085 in UTF-8, so the check must work on decoded characters, not on bytes below
    // 0x20. The literal is split because "b" is a hex digit and would otherwise be read as part of
    // the escape.
    QTest::newRow("next line, a C1 control") << QByteArray("a\xc2\x85" "b") << R"(a\u0085b)";
    // The body holds a backslash and an n, not a line break. Existing backslashes are not doubled;
    // control characters alone are rewritten.
    QTest::newRow("other letters stay") << QByteArray("caf\xc3\xa9 \\n") << QStringLiteral("café \\n");
  }

  void loggedBodiesHoldNoControlCharacters() {
    QFETCH(QByteArray, body);
    QFETCH(QString, line);
    // With status 400 the delete yields no status word, but its headers and body must be logged
    // all the same.
    service_.setAnswer("/user/records/delete/", HttpTestDouble::json(body, "text/plain; charset=utf-8", 400));
    test::LogLines log;
    finish(start(backend_.deleteUserRecord("id-token", "rec-1")));
    QCOMPARE(log.lines.size(), 2);
    QCOMPARE(log.lines[1], line);
  }

  // One call makes two requests and returns two bodies. Both bodies are alike here, so the order
  // is proved by the gender in the targets. The query also has its own order, distance before
  // style, unlike the arguments.
  void pointsMaleThenFemale() {
    service_.setAnswer("/getFinaPoint", HttpTestDouble::json(R"({"response":523})"));
    const auto points = start(backend_.getFinaPoint("01", 100, 65.57));
    finish(points);
    QCOMPARE(*points->value, (QStringList{R"({"response":523})", R"({"response":523})"}));
    QCOMPARE(service_.requests.size(), 2);
    QCOMPARE(service_.requests[0].target, QByteArray("/getFinaPoint?distance=100&style=01&gender=male&time=65.57"));
    QCOMPARE(service_.requests[1].target, QByteArray("/getFinaPoint?distance=100&style=01&gender=female&time=65.57"));
    // No headers of its own.
    QCOMPARE(service_.requests[0].headerPosition("firebase-id-token"), -1);
    QCOMPARE(service_.requests[0].headerPosition("Content-Type"), -1);
  }

  // The style code goes percent-encoded: one from a faulty row cannot add parameters of its own.
  void pointsStyleCodeIsPercentEncoded_data() {
    // Unencoded, the first code would end the style at "01" and add a second gender parameter.
    // With & as %26 and = as %3D it stays one value. Letters outside ASCII are encoded per UTF-8
    // byte, so é becomes %C3%A9.
    QTest::addColumn<QString>("styleCode");
    QTest::addColumn<QByteArray>("style");
    QTest::newRow("a parameter of its own") << "01&gender=female" << QByteArray("01%26gender%3Dfemale");
    QTest::newRow("space, hash and a letter") << QStringLiteral("0 1#é") << QByteArray("0%201%23%C3%A9");
  }

  void pointsStyleCodeIsPercentEncoded() {
    QFETCH(QString, styleCode);
    QFETCH(QByteArray, style);
    service_.setAnswer("/getFinaPoint", HttpTestDouble::json(R"({"response":523})"));
    finish(start(backend_.getFinaPoint(styleCode, 100, 65.57)));
    QCOMPARE(service_.requests.size(), 2);
    QCOMPARE(service_.requests[0].target, "/getFinaPoint?distance=100&style=" + style + "&gender=male&time=65.57");
  }

  // The text never has an exponent and has at least one decimal: 60 becomes "60.0". The limit lies
  // at 64 digits before the point: 1e63 still has a text, 1e64 has none.
  void pointsTime_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");  // null: the time has no text
    QTest::newRow("hundredths") << 65.57 << "65.57";
    QTest::newRow("whole") << 60.0 << "60.0";
    QTest::newRow("one decimal") << 28.1 << "28.1";
    QTest::newRow("long") << 1000.0 << "1000.0";
    QTest::newRow("tiny") << 0.0001 << "0.0001";
    QTest::newRow("a billion minutes") << 60000000039.99 << "60000000039.99";
    // The exact value of the double nearest 10^63.
    QTest::newRow("64 digits") << 1e63 << "1000000000000000057857959942726969827393378689175040438172647424.0";
    QTest::newRow("65 digits") << 1e64 << QString();
    QTest::newRow("not finite") << qInf() << QString();
  }

  void pointsTime() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    // A null text in the row stands for "no value": the 1e64 row expects std::nullopt, the 65.57
    // row an optional holding "65.57".
    QCOMPARE(pointsTimeText(seconds), text.isNull() ? std::nullopt : std::optional(text));
  }

  // A time that has no text is not sent at all: the points show as failed.
  void aTimeWithoutTextAsksNothing() {
    service_.setAnswer("/getFinaPoint", HttpTestDouble::json(R"({"response":523})"));
    const auto points = start(backend_.getFinaPoint("01", 100, 1e64));
    finish(points);
    QVERIFY(points->threw<UnreadableTime>());
    QTest::qWait(100);
    QVERIFY(service_.requests.isEmpty());
  }

  // The female request waits for the male answer; a silent service ends the request after 30 s.
  void aSilentServiceEndsAfterThirtySeconds() {
    // The 30 s pass on a clock moved by hand, which has to be installed before the request starts.
    ManualClock clock;
    ScopedClock installed(clock);
    HttpTestDouble::Answer silent;
    silent.silent = true;
    service_.setAnswer("/getFinaPoint", silent);
    const auto points = start(backend_.getFinaPoint("01", 100, 60));
    // The request must have reached the double before the clock moves, so that the time advanced
    // below counts against a request already under way.
    QTRY_COMPARE(service_.requests.size(), 1);
    // The two steps bracket the limit: at 29.9 s the call must still be running, at 30.1 s it must
    // have failed. The real wait between them lets an end that came too early show itself.
    clock.advance(std::chrono::milliseconds(29900));
    QTest::qWait(200);
    QVERIFY(!points->done);
    QCOMPARE(service_.requests.size(), 1);
    clock.advance(std::chrono::milliseconds(200));
    finish(points);
    QVERIFY(points->threw<TransportError>());
    QTest::qWait(100);
    // Still one: once the male request has failed, the female one is not sent at all.
    QCOMPARE(service_.requests.size(), 1);
  }

  // An answer larger than the largest list is abandoned as soon as that shows: by the length
  // it announces, or once more than that has come.
  void anAnswerPastTheLargestListIsAbandoned_data() {
    QTest::addColumn<bool>("announced");
    QTest::addColumn<qint64>("mostSent");  // by the service before the client gave up
    // With the length announced, the client must give up before a full limit's worth has been
    // sent. Without it the limit has to be passed first, so the bound is the whole padding, twice
    // the limit.
    QTest::newRow("announced") << true << kMostAnswerBytes;
    QTest::newRow("as it comes") << false << 2 * kMostAnswerBytes;
  }

  void anAnswerPastTheLargestListIsAbandoned() {
    QFETCH(bool, announced);
    QFETCH(qint64, mostSent);
    HttpTestDouble::Answer huge = HttpTestDouble::json(R"({"data":[]})");
    huge.padding = 2 * kMostAnswerBytes;
    // The length announced is the true one, the 11 bytes of {"data":[]} plus the padding, so the
    // client can refuse on the header alone.
    if (announced) huge.headers.append({"Content-Length", QByteArray::number(huge.body.size() + huge.padding)});
    service_.setAnswer("/user/records/see/", huge);
    // init() does not reset this counter, and the rows share one double, so the first row's bytes
    // would count in the second.
    service_.paddingSent = 0;
    const auto list = start(backend_.getUserRecords());
    // Allows 60 s, more than finish() does, since megabytes may have to pass before the limit is
    // noticed.
    QTRY_VERIFY_WITH_TIMEOUT(list->done, 60000);
    QVERIFY(list->threw<TransportError>());
    QVERIFY2(service_.paddingSent < mostSent, qPrintable(QString::number(service_.paddingSent)));
  }

  void noServiceIsATransportFailure() {
    // Listening on port 0 lets the system pick a free port; closing the server again leaves an
    // address where nothing listens. The test needs its own backend because backend_ is tied to
    // the running double.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    HttpBackend backend(address, address);
    const auto list = start(backend.getUserRecords());
    finish(list);
    QVERIFY(list->threw<TransportError>());
  }
};

QTEST_GUILESS_MAIN(BackendWireTest)
#include "tst_backend_wire.moc"
