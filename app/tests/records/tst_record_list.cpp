// SPDX-License-Identifier: GPL-3.0-or-later
// The list answer to the three tab lists: which rows are kept, which are left out and what the
// debug log says about them, answers that are no list at all, the newest-first order and the
// split by kind; the swim log that keeps the last answer's rows for one session.
#include "fake_backend.h"
#include "fakes.h"
#include "running.h"
#include "records/record_list.h"
#include "records/swim_log.h"

#include <QtTest/QtTest>

#include <cmath>

using namespace mirlo;

namespace {

// Positions in a row: date, kind code, style code, distance, split times, record ID. Splits are
// running totals, so the last one, 65.57, is the final time.
const QByteArray kGood = R"(["2023/09/05","02","01",100,[31.05,65.57],"a"])";

// Joins nothing and checks nothing: callers put the commas between rows themselves, which also
// lets them build broken JSON on purpose.
QByteArray answerWith(const QByteArray& rows) { return "{\"data\":[" + rows + "]}"; }

// Keeps the list's order, so comparing the result checks the sorting as well as the content.
QStringList dates(const QList<RecordRow>& rows) {
  QStringList list;
  for (const RecordRow& row : rows) list << row.date;
  return list;
}

}  // namespace

// Follows an answer through its stages: decodeRecordList turns bytes into rows or into no value at
// all, splitByKind distributes and sorts those rows, and SwimLog caches them for a session. A bad
// row costs only itself, while a syntax error anywhere costs the whole answer. SwimLog is one
// instance for the whole process, so its slots change the answer or the session to tell fresh rows
// from kept ones.
class RecordListTest : public QObject {
  Q_OBJECT

private slots:
  // Most rows differ from a good one in a single position, so a failure points at the check for
  // that position. Extra positions after the sixth are accepted.
  void rows_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("kept");
    QTest::newRow("well formed") << kGood << true;
    QTest::newRow("more than six positions") << QByteArray(R"(["2023/09/05","02","01",100,[65.57],"a",7,"x"])") << true;
    QTest::newRow("zero seconds") << QByteArray(R"(["2023/09/05","02","01",50,[0],"a"])") << true;
    // Decoding checks only that the kind is text; whether the code is known is decided later, in
    // splitByKind.
    QTest::newRow("unknown kind is a row all the same") << QByteArray(R"(["2023/09/05","04","01",50,[30],"a"])") << true;
    QTest::newRow("five positions") << QByteArray(R"(["2023/09/05","02","01",100,[65.57]])") << false;
    QTest::newRow("not an array") << QByteArray(R"({"date":"2023/09/05"})") << false;
    QTest::newRow("a number as date") << QByteArray(R"([20230905,"02","01",100,[65.57],"a"])") << false;
    QTest::newRow("a number as kind") << QByteArray(R"(["2023/09/05",2,"01",100,[65.57],"a"])") << false;
    QTest::newRow("a number as style") << QByteArray(R"(["2023/09/05","02",1,100,[65.57],"a"])") << false;
    QTest::newRow("a number as ID") << QByteArray(R"(["2023/09/05","02","01",100,[65.57],7])") << false;
    QTest::newRow("distance as text") << QByteArray(R"(["2023/09/05","02","01","100",[65.57],"a"])") << false;
    QTest::newRow("fractional distance") << QByteArray(R"(["2023/09/05","02","01",100.5,[65.57],"a"])") << false;
    QTest::newRow("zero distance") << QByteArray(R"(["2023/09/05","02","01",0,[65.57],"a"])") << false;
    QTest::newRow("negative distance") << QByteArray(R"(["2023/09/05","02","01",-100,[65.57],"a"])") << false;
    // 1e12 has no fraction, so a whole-number check alone would let it through, yet it is far
    // beyond the 2147483647 that a 32-bit int holds.
    QTest::newRow("huge distance") << QByteArray(R"(["2023/09/05","02","01",1e12,[65.57],"a"])") << false;
    QTest::newRow("empty splits") << QByteArray(R"(["2023/09/05","02","01",100,[],"a"])") << false;
    QTest::newRow("splits not a list") << QByteArray(R"(["2023/09/05","02","01",100,65.57,"a"])") << false;
    QTest::newRow("a split as text") << QByteArray(R"(["2023/09/05","02","01",100,[31.05,"65.57"],"a"])") << false;
    QTest::newRow("a null split") << QByteArray(R"(["2023/09/05","02","01",100,[31.05,null],"a"])") << false;
    QTest::newRow("a negative split") << QByteArray(R"(["2023/09/05","02","01",100,[-1,65.57],"a"])") << false;
    // The limit for a split lies at 10^11 s: 60000000039.99 is below it and stays, 100000000000.01
    // is just above and goes.
    QTest::newRow("the longest time the service takes")
        << QByteArray(R"(["2023/09/05","02","01",50,[60000000039.99],"a"])") << true;
    QTest::newRow("a split over 10^11 s") << QByteArray(R"(["2023/09/05","02","01",50,[100000000000.01],"a"])") << false;
    QTest::newRow("a split of 1e300 s") << QByteArray(R"(["2023/09/05","02","01",100,[31.05,1e300],"a"])") << false;
  }

  // The bad row sits between two good ones: they stay, and one line names its index.
  void rows() {
    QFETCH(QByteArray, row);
    QFETCH(bool, kept);
    test::LogLines log;
    const auto rows = decodeRecordList(answerWith(kGood + ',' + row + ',' + kGood));
    QVERIFY(rows);
    QCOMPARE(rows->size(), kept ? 3 : 2);
    if (kept) {
      QVERIFY(log.lines.isEmpty());
    } else {
      // Only the start of the line is compared: the index 1 counts from zero in the answer's own
      // order, and the reason after it may vary.
      QCOMPARE(log.lines.size(), 1);
      QVERIFY2(log.lines.first().startsWith("Record row 1 left out: "), qPrintable(log.lines.first()));
    }
  }

  // The seventh position is ignored, and the number of splits is not checked against the distance:
  // 1500 m with three splits is still a row.
  void rowValues() {
    const auto rows = decodeRecordList(answerWith(R"(["2023/09/05","02","03",1500,[30.5,64.2,99.95],"id-1",true])"));
    QVERIFY(rows && rows->size() == 1);
    const RecordRow& row = rows->first();
    QCOMPARE(row.date, QStringLiteral("2023/09/05"));
    QCOMPARE(row.kindCode, QStringLiteral("02"));
    QCOMPARE(row.styleCode, QStringLiteral("03"));
    QCOMPARE(row.distance, 1500);
    QCOMPARE(row.splitTimes, (QList<double>{30.5, 64.2, 99.95}));
    QCOMPARE(row.finalTime(), 99.95);
    QCOMPARE(row.recordId, QStringLiteral("id-1"));
  }

  // Each of these must give no value, which callers can tell apart from an empty list. The faults
  // sit in the envelope, in the syntax, in the text encoding or in the number format.
  void answersThatAreNoList_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an array") << QByteArray("[]");
    QTest::newRow("no data") << QByteArray(R"({"error":"invalid ID token"})");
    QTest::newRow("data not an array") << QByteArray(R"({"data":{}})");
    QTest::newRow("data null") << QByteArray(R"({"data":null})");
    // The row [1] is bad and complete before the text breaks off. A decoder that logged rows while
    // reading would already have written a line, so the lines have to wait until the whole text
    // has parsed.
    QTest::newRow("cut short after a bad row") << QByteArray(R"({"data":[[1],["2023/09/05","02")");
    QTest::newRow("text after the object") << answerWith(kGood) + " x";
    QTest::newRow("second object") << answerWith(kGood) + "{}";
    QTest::newRow("comma before a row's end") << answerWith(R"(["2023/09/05","02","01",100,[65.57],"a",])");
    QTest::newRow("comma before the list's end") << answerWith(kGood + ',');
    QTest::newRow("no colon") << QByteArray(R"({"data" [])");
    QTest::newRow("unknown escape") << answerWith(R"(["2023\x09/05","02","01",100,[65.57],"a"])");
    QTest::newRow("short unicode escape") << answerWith(R"(["\u12","02","01",100,[65.57],"a"])");
    QTest::newRow("control character in a text") << answerWith("[\"2023\t/09\",\"02\",\"01\",100,[65.57],\"a\"]");
    // C0 80 spells U+0000 in two bytes where one is enough, which UTF-8 forbids.
    QTest::newRow("overlong UTF-8") << answerWith("[\"\xC0\x80\",\"02\",\"01\",100,[65.57],\"a\"]");
    // ED A0 80 would decode to U+D800, half of a surrogate pair and not a character of its own.
    QTest::newRow("UTF-8 surrogate") << answerWith("[\"\xED\xA0\x80\",\"02\",\"01\",100,[65.57],\"a\"]");
    QTest::newRow("not UTF-8") << answerWith("[\"\xFF\",\"02\",\"01\",100,[65.57],\"a\"]");
    // E3 opens a three-byte sequence and the input ends after the second byte, so the decoder must
    // not read on for the third.
    QTest::newRow("cut in a UTF-8 sequence") << QByteArray("{\"data\":[[\"\xE3\x81");
    QTest::newRow("leading zero") << answerWith(R"(["2023/09/05","02","01",0100,[65.57],"a"])");
    QTest::newRow("no digit after the point") << answerWith(R"(["2023/09/05","02","01",100,[65.],"a"])");
    QTest::newRow("no digit before the point") << answerWith(R"(["2023/09/05","02","01",100,[.5],"a"])");
    QTest::newRow("plus sign") << answerWith(R"(["2023/09/05","02","01",+100,[65.57],"a"])");
    // The largest double is about 1.8e308, so 1e400 has no finite value. 1e300 does have one,
    // which is why it costs only its row in the table above.
    QTest::newRow("number beyond a double") << answerWith(R"(["2023/09/05","02","01",100,[1e400],"a"])");
    // The mark becomes part of the key, so no member named data remains. The literal is split
    // because the d and a of data are hex digits and would be drawn into the \xBF escape.
    QTest::newRow("byte order mark in the key") << QByteArray("{\"\xEF\xBB\xBF" "data\":[]}");
    QTest::newRow("misspelt literal") << QByteArray(R"({"data":[],"ok":tru})");
    // Well-formed JSON with a valid data list; the depth of a member nobody reads is enough to
    // refuse the answer.
    QTest::newRow("nested too deep elsewhere")
        << QByteArray(R"({"data":[],"x":)" + QByteArray(1025, '[') + QByteArray(1025, ']') + "}");
  }

  // Nothing of an answer that is not JSON throughout: no rows, and no line about its rows.
  void answersThatAreNoList() {
    QFETCH(QByteArray, answer);
    test::LogLines log;
    QVERIFY(!decodeRecordList(answer));
    QVERIFY(log.lines.isEmpty());
  }

  // The counterpart to the refused answers: unusual but valid spellings, each of which must yield
  // exactly one row of 100 m.
  void jsonTextForms_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("finalTime");
    QTest::newRow("escapes") << answerWith("[\"2023\\/09\\/05\\n\\\"\\\\\",\"02\",\"01\",100,[65.57],\"a\"]")
                             << QStringLiteral("2023/09/05\n\"\\") << 65.57;
    // The pair combines to 0x10000 + (0x3C << 10) + 0x3CA = U+1F3CA, one character from two
    // escapes.
    QTest::newRow("unicode escape and pair") << answerWith(R"(["\u00e9\ud83c\udfca","02","01",100,[65.57],"a"])")
                                             << QStringLiteral("é🏊") << 65.57;
    QTest::newRow("UTF-8 text") << answerWith(R"(["2023年9月5日 é","02","01",100,[65.57],"a"])")
                                << QStringLiteral("2023年9月5日 é") << 65.57;
    // Inside a value the mark is ordinary text and stays as U+FEFF; only at the very start of the
    // answer is it skipped.
    QTest::newRow("byte order mark at a text's start")
        << answerWith("[\"\xEF\xBB\xBF" "d\",\"02\",\"01\",100,[65.57],\"a\"]") << QStringLiteral("\uFEFFd") << 65.57;
    QTest::newRow("byte order mark and white space")
        << QByteArray("\xEF\xBB\xBF \r\n\t{ \"data\" : [ [ \"d\" , \"02\" , \"01\" , 100 , [ 65.57 ] , \"a\" ] ] }\n")
        << QStringLiteral("d") << 65.57;
    // Exponent forms count by value: 1E2 is the whole number 100 and passes as a distance, and
    // 6557e-2 is 65.57. Members before and after data are parsed and passed over.
    QTest::newRow("other members of every kind")
        << QByteArray(R"({"a":{"b":[1,-2.5e-3,true,false,null,"x",{}]},"data":[["d","02","01",1E2,[6557e-2],"a"]],"z":[]})")
        << QStringLiteral("d") << 65.57;
    // The later data replaces the earlier one instead of adding to it. Its split of -0 is not
    // negative, so the row stays, but the sign must be gone from the result.
    QTest::newRow("data given twice: the last counts")
        << QByteArray(R"({"data":[["old","02","01",100,[1],"a"]],"data":[["new","02","01",100,[-0],"a"]]})")
        << QStringLiteral("new") << 0.0;
  }

  void jsonTextForms() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, date);
    QFETCH(double, finalTime);
    const auto rows = decodeRecordList(answer);
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1);
    QCOMPARE(rows->first().date, date);
    QCOMPARE(rows->first().finalTime(), finalTime);
    // -0.0 == 0.0 holds, so the comparison above cannot see a negative zero; signbit can.
    QVERIFY(!std::signbit(rows->first().finalTime()));
    QCOMPARE(rows->first().distance, 100);
  }

  void emptyDataGivesThreeEmptyTabs() {
    const auto rows = decodeRecordList(R"({"data": [], "other": 1})");
    QVERIFY(rows && rows->isEmpty());
    const KindLists lists = splitByKind(*rows);
    QVERIFY(lists.race.isEmpty() && lists.practice.isEmpty() && lists.other.isEmpty());
  }

  // The races arrive as r1, r2, r3 and must come out as r3, r1, r2. The dates are year first and
  // zero-padded, so text order and date order agree.
  void newestFirstWithinEachKind() {
    const auto rows = decodeRecordList(answerWith(
        R"(["2023/09/05","02","01",50,[30],"r1"],["2023/10/01","01","01",50,[30],"p1"],)"
        R"(["2022/12/31","02","01",50,[30],"r2"],["2023/10/01","02","01",50,[30],"r3"],)"
        R"(["2023/09/05","01","01",50,[30],"p2"],["2024/01/02","03","01",50,[30],"o1"])"));
    QVERIFY(rows);
    // Starts after decoding, so it catches only what splitByKind writes.
    test::LogLines log;
    const KindLists lists = splitByKind(*rows);
    QCOMPARE(dates(lists.race), (QStringList{"2023/10/01", "2023/09/05", "2022/12/31"}));
    QCOMPARE(dates(lists.practice), (QStringList{"2023/10/01", "2023/09/05"}));
    QCOMPARE(dates(lists.other), QStringList{"2024/01/02"});
    QVERIFY(log.lines.isEmpty());
  }

  void sameDayRaceAndPracticeGoToTheirTabs() {
    const KindLists lists = splitByKind(*decodeRecordList(answerWith(
        R"(["2023/09/05","02","01",50,[30],"race"],["2023/09/05","01","01",50,[30],"practice"])")));
    QCOMPARE(lists.race.size(), 1);
    QCOMPARE(lists.race.first().recordId, QStringLiteral("race"));
    QCOMPARE(lists.practice.first().recordId, QStringLiteral("practice"));
    QVERIFY(lists.other.isEmpty());
  }

  // Both "04" and "1" are unknown, since "1" is not read as "01". Each such row adds its own line
  // and lands in no tab, not even in other.
  void unknownKindIsLeftOutWithOneLineEach() {
    const auto rows = decodeRecordList(answerWith(
        R"(["2023/09/05","04","01",50,[30],"x"],["2023/09/06","02","01",50,[30],"r"],["2023/09/07","1","01",50,[30],"y"])"));
    test::LogLines log;
    const KindLists lists = splitByKind(*rows);
    QCOMPARE(lists.race.size() + lists.practice.size() + lists.other.size(), 1);
    QCOMPARE(log.lines, (QStringList{"Error occured", "Error occured"}));
  }

  // Each page that shows the list asks for it; an unchanged answer is not decoded again.
  void anUnchangedAnswerIsDecodedOnce() {
    test::FakeBackend backend;
    backend.lists.automaticAnswer = QString::fromUtf8(answerWith(kGood));
    const QList<RecordRow> first = QCoro::waitFor(SwimLog::instance().load(backend));
    const QList<RecordRow> again = QCoro::waitFor(SwimLog::instance().load(backend));
    const QList<RecordRow> andAgain = QCoro::waitFor(SwimLog::instance().load(backend));
    QCOMPARE(first.size(), 1);
    // isSharedWith asks whether both lists use the same data block. Decoding again would give
    // equal rows in a new block, so comparing contents would not notice it.
    QVERIFY(again.isSharedWith(first));
    QVERIFY(andAgain.isSharedWith(first));  // handing the rows out keeps them

    // The cache depends on the answer's content: one more row makes it a different answer, which
    // is decoded into a new list.
    backend.lists.automaticAnswer = QString::fromUtf8(answerWith(kGood + ',' + kGood));
    const QList<RecordRow> changed = QCoro::waitFor(SwimLog::instance().load(backend));
    QCOMPARE(changed.size(), 2);
    QVERIFY(!changed.isSharedWith(first));
  }

  // Whoever signs in next starts from the service's answer, not from the last user's rows.
  void signingOutForgetsTheRows() {
    test::StandInIdentity& user = test::StandInIdentity::attach(true);
    test::FakeBackend backend;
    backend.lists.automaticAnswer = QString::fromUtf8(answerWith(kGood));
    const QList<RecordRow> first = QCoro::waitFor(SwimLog::instance().load(backend));
    QVERIFY(QCoro::waitFor(SwimLog::instance().load(backend)).isSharedWith(first));
    // The service's answer stays the same across the sign-out, so a new data block afterwards can
    // only come from the rows having been forgotten.
    user.setSignedIn(false);
    const QList<RecordRow> afterSignOut = QCoro::waitFor(SwimLog::instance().load(backend));
    QCOMPARE(afterSignOut.size(), 1);
    QVERIFY(!afterSignOut.isSharedWith(first));
  }

  // A list answer that comes after its session ended is the last user's: neither kept nor
  // handed out, also when another account has signed in meanwhile.
  void anAnswerAfterTheSessionEndedIsDropped_data() {
    QTest::addColumn<bool>("anotherSignsIn");
    QTest::newRow("signed out") << false;
    QTest::newRow("another account signed in") << true;
  }

  // The first load fills the log, so finding it empty after the sign-out means something. The
  // second load is then left hanging, answered only after the session has ended, and must finish
  // by throwing SessionEnded.
  void anAnswerAfterTheSessionEndedIsDropped() {
    QFETCH(bool, anotherSignsIn);
    test::StandInIdentity& user = test::StandInIdentity::attach(true);
    test::FakeBackend backend;
    backend.lists.automaticAnswer = QString::fromUtf8(answerWith(kGood));
    QCoro::waitFor(SwimLog::instance().load(backend));
    // Without an automatic answer the next request stays open until the test answers it.
    backend.lists.automaticAnswer.reset();
    const auto reload = test::start(SwimLog::instance().load(backend));
    user.setSignedIn(false);
    QVERIFY(SwimLog::instance().isEmpty());
    // With somebody signed in again, asking only whether there is a user would let the old answer
    // through; the load has to be tied to the session it began in.
    if (anotherSignsIn) test::StandInIdentity::attach(true);
    // Two rows instead of one, so the late answer cannot pass for the unchanged one.
    backend.lists.last().answer(QString::fromUtf8(answerWith(kGood + ',' + kGood)));
    QTRY_VERIFY(reload->done);
    QVERIFY(SwimLog::instance().isEmpty());
    QVERIFY(reload->threw<SessionEnded>());
  }
};

// Needs an event loop for the coroutines but no window system.
QTEST_GUILESS_MAIN(RecordListTest)
#include "tst_record_list.moc"
