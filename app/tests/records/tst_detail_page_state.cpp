// SPDX-License-Identifier: GPL-3.0-or-later
// The detail page's state with a fake backend and identity platform: its texts and lap table,
// the points display while the answers come in, and what delete does in each outcome.
#include "records/detail_page_state.h"
#include "fake_backend.h"
#include "fakes.h"
#include "same_place.h"

#include <QtTest/QtTest>

using namespace mirlo;
using test::FakeBackend;
using test::FakeTokens;

namespace {

// The order is fixed, since the page reads the list by position: splits, date, style code, kind
// code, distance, record id. The splits are running times, one per 50 m, so the default 150 m goes
// with three of them.
QVariantList recordData(const QVariantList& splits, const char* style = "01", int distance = 150) {
  return {splits, "2023/09/05", style, "02", distance, "record-7"};
}

// A key that a lap lacks gives an empty text instead of an error, so a renamed key shows up as a
// failed comparison.
QStringList column(const QVariantList& laps, const char* key) {
  QStringList texts;
  for (const QVariant& lap : laps) texts << lap.toMap().value(QLatin1String(key)).toString();
  return texts;
}

}  // namespace

// Each test makes its own fakes and page. Token, points and delete requests stay open until the
// test answers or fails them, and the effect is checked on the very next line, without waiting for
// events.
class DetailPageStateTest : public QObject {
  Q_OBJECT

private slots:
  // Elapsed times are the splits as given and laps are their differences: 64.2 - 30.5 = 33.7 and
  // 99.95 - 64.2 = 35.75. The last split is the total, 99.95 s or 1'39"95.
  void textsAndLapTable() {
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    DetailPageState page(backend);
    page.setRecordData(recordData({30.5, 64.2, 99.95}));
    QCOMPARE(page.totalTimeText(), QStringLiteral("1'39\"95"));
    QCOMPARE(page.date(), QStringLiteral("2023/09/05"));
    QCOMPARE(page.styleText(), QStringLiteral("Freestyle"));
    QCOMPARE(page.kindText(), QStringLiteral("Race"));
    QCOMPARE(column(page.laps(), "distance"), (QStringList{"50m", "100m", "150m"}));
    QCOMPARE(column(page.laps(), "elapsed"), (QStringList{"30\"50", "1'04\"20", "1'39\"95"}));
    QCOMPARE(column(page.laps(), "lap"), (QStringList{"30\"50", "33\"70", "35\"75"}));
  }

  // The first lap has no earlier split to subtract, so with a single split all three times are the
  // same.
  void oneSplitIsTotalElapsedAndLap() {
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    DetailPageState page(backend);
    page.setRecordData(recordData({28.31}, "01", 50));
    QCOMPARE(page.totalTimeText(), QStringLiteral("28\"31"));
    QCOMPARE(column(page.laps(), "distance"), QStringList{"50m"});
    QCOMPARE(column(page.laps(), "elapsed"), QStringList{"28\"31"});
    QCOMPARE(column(page.laps(), "lap"), QStringList{"28\"31"});
  }

  // Each half is read by itself, so one unreadable answer leaves the other's points on show. If
  // the whole request fails there are no halves, and a single "Error" appears. Valid JSON that is
  // not an object counts as unreadable.
  void points_data() {
    QTest::addColumn<QString>("answers");  // "male|female", or "fail"
    QTest::addColumn<QString>("shown");
    QTest::newRow("numbers") << R"({"response":523}|{"response":611})" << "523/611";
    QTest::newRow("texts without quotes") << R"({"response":"523"}|{"response":"-"})" << "523/-";
    QTest::newRow("a fraction") << R"({"response":523.5}|{"response":611})" << "523.5/611";
    QTest::newRow("male not JSON") << R"(<html>502</html>|{"response":611})" << "Error/611";
    QTest::newRow("female without response") << R"({"response":523}|{"error":"time"})" << "523/Error";
    QTest::newRow("an array is no object") << R"([523]|[611])" << "Error/Error";
    QTest::newRow("request failed") << "fail" << "Error";
  }

  void points() {
    QFETCH(QString, answers);
    QFETCH(QString, shown);
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    DetailPageState page(backend);
    page.setRecordData(recordData({31.05, 65.57}, "01", 100));
    // Setting the record is enough to ask for the points, once, with the style code, the distance
    // and the last split, 65.57, as the time.
    QCOMPARE(backend.pointsCalls, (QList<QVariantList>{{"01", 100, 65.57}}));
    QCOMPARE(page.pointsText(), QStringLiteral("Waiting"));
    if (answers == "fail") backend.points.last().fail(); else backend.points.last().answer(answers);
    QCOMPARE(page.pointsText(), shown);
  }

  // A new language builds the page again: a new request, the earlier points shown meanwhile.
  void rebuildAsksAgainAndKeepsThePoints() {
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    DetailPageState page(backend);
    page.setRecordData(recordData({31.05, 65.57}, "01", 100));
    backend.points.last().answer(R"({"response":523}|{"response":611})");
    page.rebuild();
    // The second request is left unanswered on purpose: the points compared next can only come
    // from the first.
    QCOMPARE(backend.pointsCalls.size(), 2);
    QCOMPARE(page.pointsText(), QStringLiteral("523/611"));
  }

  // Whether the page closes depends on an answer having come, not on what it says: "Refused"
  // closes it just as "Success" does. With nobody signed in nothing is sent and, unlike a failed
  // token request, nothing is logged.
  void deleteOutcomes_data() {
    QTest::addColumn<QString>("token");  // "fail", "" (nobody signed in) or a token
    QTest::addColumn<QString>("answer");  // "fail" or the reply
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("logsWhy");  // a failure stays off the screen but not out of the log
    QTest::newRow("deleted") << "fresh" << "Success" << true << true << false;
    QTest::newRow("refused by the service") << "fresh" << "Refused" << true << true << false;
    QTest::newRow("no answer") << "fresh" << "fail" << true << false << true;
    QTest::newRow("no token") << "fail" << "Success" << false << false << true;
    QTest::newRow("nobody signed in") << "" << "Success" << false << false << false;
  }

  void deleteOutcomes() {
    QFETCH(QString, token);
    QFETCH(QString, answer);
    QFETCH(bool, sent);
    QFETCH(bool, closes);
    QFETCH(bool, logsWhy);
    test::LogLines log;
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    DetailPageState page(backend);
    page.setRecordData(recordData({31.05, 65.57}, "01", 100));
    QSignalSpy closed(&page, &DetailPageState::closeRequested);
    page.deleteRecord();
    QVERIFY(page.deleting());
    page.deleteRecord();  // a second press while the first runs does nothing
    // One entry covers both presses: the second made no token request. Its value true means that
    // the delete asks for a forced refresh of the token.
    QCOMPARE(tokens.forcedRefreshes, QList<bool>{true});
    if (token == "fail") tokens.requests.last().fail(); else tokens.requests.last().answer(token);
    // The delete is sent only once a token has come; a failed or empty one stops it here.
    QCOMPARE(backend.deleteCalls.size(), sent ? 1 : 0);
    if (sent) {
      QCOMPARE(backend.deleteCalls.first(), (QStringList{"fresh", "record-7"}));
      if (answer == "fail") backend.deletes.last().fail(); else backend.deletes.last().answer(answer);
    }
    QCOMPARE(closed.size(), closes ? 1 : 0);
    // Must hold in each row: a flag left set after a failure would make later presses do nothing,
    // as the second press above did.
    QVERIFY(!page.deleting());
    QCOMPARE(log.lines.filter(QStringLiteral("Delete not done: ")).size(), logsWhy ? 1 : 0);
  }

  // The delete still goes out; its end must not reach the next page, which may be made where
  // the closed one was.
  void aPageClosedWhileDeletingIsLeftAlone() {
    FakeBackend backend;
    FakeTokens tokens;
    // Makes each page in the same storage, so a late callback that still held the first page's
    // address would reach the second one, where the spies can see it.
    test::SamePlace<DetailPageState> place;
    test::StandInIdentity::attach(true, tokens.source());
    DetailPageState& closing = place.make(backend);
    closing.setRecordData(recordData({31.05, 65.57}, "01", 100));
    closing.deleteRecord();
    // Replaces the closing page while its token request is still open, so both the token and the
    // delete's answer arrive after it has gone.
    DetailPageState& next = place.make(backend);
    QSignalSpy closes(&next, &DetailPageState::closeRequested);
    QSignalSpy deletingChanges(&next, &DetailPageState::deletingChanged);
    tokens.requests.last().answer("fresh");
    // The delete goes on without its page: the record id must have been kept apart from the page,
    // which no longer exists when the token comes.
    QCOMPARE(backend.deleteCalls.size(), 1);
    backend.deletes.last().answer("Success");
    QCOMPARE(closes.size(), 0);
    QCOMPARE(deletingChanges.size(), 0);
  }
};

QTEST_GUILESS_MAIN(DetailPageStateTest)
#include "tst_detail_page_state.moc"
