// SPDX-License-Identifier: GPL-3.0-or-later
// The personal page over HTTP against the test double, one answer of the record service per
// row: what the page shows, what each tab lists, and what the debug log says.
#include "fake_backend.h"
#include "fakes.h"
#include "records/http_backend.h"
#include "records/http_exchange.h"
#include "http_test_double.h"
#include "records/user_home_page_state.h"

#include <mirlo/clock.h>

#include <QtTest/QtTest>

using namespace mirlo;
using test::recordIds;
using Shown = UserHomePageState::Display;
using test::HttpTestDouble;

// Runs the whole path with real HTTP on both ends: the page starts loading when it is created,
// HttpBackend fetches from a local double, and the decoded rows reach three tab models. Time is a
// manual clock, so the timeout case does not wait for real. Display, tabs and log are all checked
// for each answer, because a row may be dropped while the page still counts as loaded.
class UserHomePageAnswersTest : public QObject {
  Q_OBJECT

private slots:
  void answers_data() {
    QTest::addColumn<HttpTestDouble::Answer>("answer");
    QTest::addColumn<Shown>("display");
    QTest::addColumn<QList<QStringList>>("tabs");  // race, practice, other
    QTest::addColumn<QStringList>("log");
    const QList<QStringList> none{{}, {}, {}};
    // Three rows, one per tab, without the outer brackets, so that other rows can be set before
    // and after them.
    const QByteArray good = R"(["2023/09/05","02","01",100,[31.05,65.57],"r1"],)"
                            R"(["2023/10/01","01","02",50,[33],"p1"],["2022/12/31","03","03",50,[40],"o1"])";
    QTest::newRow("well formed") << HttpTestDouble::json("{\"data\":[" + good + "]}") << Shown::Lists
                                 << QList<QStringList>{{"r1"}, {"p1"}, {"o1"}} << QStringList{};
    QTest::newRow("empty") << HttpTestDouble::json(R"({"data":[]})") << Shown::Lists << none << QStringList{};
    // Indexes count every row of the answer, dropped ones included: bad0 is 0, the good ones are 1
    // to 3, bad4 is 4 and the two-position row is 5.
    QTest::newRow("malformed rows among good ones")
        << HttpTestDouble::json(R"({"data":[["2023/09/05","02","01",100,[],"bad0"],)" + good +
                                R"(,["2023/09/06","02","01","100",[30],"bad4"],["2023/09/07","02"]]})")
        << Shown::Lists << QList<QStringList>{{"r1"}, {"p1"}, {"o1"}}
        << QStringList{"Record row 0 left out: no split times",
                       "Record row 4 left out: the distance is not a positive integer",
                       "Record row 5 left out: fewer than six positions"};
    // The row decodes, so the page shows its lists, but no tab takes it.
    QTest::newRow("unknown kind") << HttpTestDouble::json(R"({"data":[["2023/09/05","04","01",50,[30],"x"]]})")
                                  << Shown::Lists << none << QStringList{"Error occured"};
    QTest::newRow("JSON without charset is UTF-8")
        << HttpTestDouble::json(R"({"data":[["2023/09/05","02","01",50,[30],"caf)" "\xc3\xa9" R"("]]})")
        << Shown::Lists << QList<QStringList>{{QStringLiteral("café")}, {}, {}} << QStringList{};
    QTest::newRow("not JSON") << HttpTestDouble::json("<html>502 Bad Gateway</html>", "text/html", 502)
                              << Shown::RecordsError << none << QStringList{};
    QTest::newRow("no data") << HttpTestDouble::json(R"({"error":"invalid ID token"})", "application/json", 401)
                             << Shown::RecordsError << none << QStringList{};
    QTest::newRow("data not an array") << HttpTestDouble::json(R"({"data":"none"})") << Shown::RecordsError
                                       << none << QStringList{};
    HttpTestDouble::Answer silent;
    silent.silent = true;
    QTest::newRow("silent for 30 s") << silent << Shown::RecordsError << none << QStringList{};
  }

  void answers() {
    QFETCH(HttpTestDouble::Answer, answer);
    QFETCH(Shown, display);
    QFETCH(QList<QStringList>, tabs);
    QFETCH(QStringList, log);
    ManualClock clock;
    // Installed before the backend and the page exist, so the request's timeout runs on the manual
    // clock from the start.
    ScopedClock installed(clock);
    HttpTestDouble service;
    service.setAnswer("/user/records/see/", answer);
    HttpBackend backend(service.baseUrl(), service.baseUrl());
    test::FakeTokens tokens;
    tokens.requests.automaticAnswer = "token";
    test::LogLines lines;
    // The session has to stand before the page is created, since the page asks for token and
    // records at once.
    test::StandInIdentity::attach(true, tokens.source());
    UserHomePageState page(backend);
    // A silent service never ends the load, so that case waits until the request has arrived. The
    // clock may only be moved once there is a request to time out.
    QTRY_VERIFY(!page.userRecords()->running() || (answer.silent && !service.requests.isEmpty()));
    if (answer.silent) {
      QCOMPARE(page.display(), Shown::Progress);
      clock.advance(kRequestTimeout);
      QTRY_VERIFY(!page.userRecords()->running());
    }
    QCOMPARE(page.display(), display);
    // Checked for the error displays too: a failed load must leave all three tabs empty.
    QCOMPARE((QList<QStringList>{recordIds(*page.race()), recordIds(*page.practice()), recordIds(*page.other())}), tabs);
    QCOMPARE(lines.lines, log);
  }
};

QTEST_GUILESS_MAIN(UserHomePageAnswersTest)
#include "tst_user_home_page_answers.moc"
