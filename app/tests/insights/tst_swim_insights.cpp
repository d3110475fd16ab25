// SPDX-License-Identifier: GPL-3.0-or-later
// What the insights page computes from the swims the list loaded: personal bests (ties, scopes,
// events of one swim, an empty log), progress with its best steps, pace and lap evenness (up to
// a 1500 m swim of 30 splits) and the CSV export.
#include "insights/lap_evenness.h"
#include "insights/personal_bests.h"
#include "insights/progress_chart.h"
#include "insights/progress_series.h"
#include "insights/swims_csv.h"

#include <mirlo/translations/locale_settings.h>

#include <QtTest/QtTest>

using namespace mirlo;

namespace {

// Builds a row from its fields in the order RecordRow declares them. The splits run on from the
// start rather than lap by lap, so {30, 62} is a lap of 30 s and one of 32 s, and the last split
// is the final time. The record ID can be left out where a test doesn't compare IDs.
RecordRow swim(const QString& date, const char* kind, const char* style, int distance, QList<double> splits,
               const QString& id = {}) {
  return {date, QString::fromLatin1(kind), QString::fromLatin1(style), distance, std::move(splits), id};
}

// Keeps the order of the bests, so comparing the IDs checks the order of the events as well as the
// swim chosen in each.
QStringList bestIds(const QList<PersonalBest>& bests) {
  QStringList ids;
  for (const PersonalBest& best : bests) ids << best.swim.recordId;
  return ids;
}

}  // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row it added. The class has no fields, so no test relies on another having run.
class SwimInsightsTest : public QObject {
  Q_OBJECT

private slots:
  void personalBests_data() {
    QTest::addColumn<QList<RecordRow>>("swims");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QStringList>("bests");  // record IDs in event order
    // The scope travels through the table as an int, and the test casts it back to BestsScope.
    const int races = int(BestsScope::RacesOnly), all = int(BestsScope::AllSwims);
    QTest::newRow("empty log") << QList<RecordRow>{} << all << QStringList{};
    QTest::newRow("an event of one swim")
        << QList<RecordRow>{swim("2023/09/05", "02", "01", 100, {31.05, 65.57}, "only")} << races
        << QStringList{"only"};
    QTest::newRow("tie on the same day: the one listed first")
        << QList<RecordRow>{swim("2023/09/05", "02", "01", 50, {30.1}, "first"),
                            swim("2023/09/05", "02", "01", 50, {30.1}, "second")}
        << races << QStringList{"first"};
    QTest::newRow("tie on two days: the earlier, though listed later")
        << QList<RecordRow>{swim("2024/01/02", "02", "01", 50, {30.1}, "newer"),
                            swim("2023/09/05", "02", "01", 50, {30.1}, "older")}
        << races << QStringList{"older"};
    // As plain doubles 30.099999 is below 30.1 and the newer swim would win. To the hundredth both
    // are 30.10, so the earlier day decides.
    QTest::newRow("times equal to the hundredth are a tie")
        << QList<RecordRow>{swim("2024/01/02", "02", "01", 50, {30.099999}, "newer"),
                            swim("2023/09/05", "02", "01", 50, {30.1}, "older")}
        << races << QStringList{"older"};
    // The practice and the race are the same event, and the practice is faster, 64.0 s against
    // 65.0 s. The race is therefore the best only while practices are left out. The third swim is
    // neither race nor practice, and its event appears only among all swims.
    const QList<RecordRow> mixed{swim("2023/09/05", "01", "01", 100, {31.0, 64.0}, "practice"),
                                 swim("2023/09/06", "02", "01", 100, {31.5, 65.0}, "race"),
                                 swim("2023/09/07", "03", "04", 50, {40.0}, "other")};
    QTest::newRow("races only") << mixed << races << QStringList{"race"};
    QTest::newRow("all swims, events in order") << mixed << all << QStringList{"practice", "other"};
    // Listed in the reverse of the expected order, so neither the order of the list nor that of
    // the times (35, 128 and 62 s) can give the right answer by chance.
    QTest::newRow("strokes then distances")
        << QList<RecordRow>{swim("2023/01/01", "02", "02", 50, {35}, "back50"),
                            swim("2023/01/01", "02", "01", 200, {30, 62, 95, 128}, "free200"),
                            swim("2023/01/01", "02", "01", 100, {30, 62}, "free100")}
        << races << QStringList{"free100", "free200", "back50"};
  }

  void personalBests() {
    QFETCH(QList<RecordRow>, swims);
    QFETCH(int, scope);
    QFETCH(QStringList, bests);
    // The qualifier is needed: inside the class the plain name finds this slot and hides the
    // function under test.
    QCOMPARE(bestIds(mirlo::personalBests(swims, BestsScope(scope))), bests);
  }

  void progressMarksBestSteps() {
    // Out of date order on purpose, with one swim over another distance. By date the 50 m times
    // are 70, 69, 68, 68 and 66 s: the first is a best by default, and each later one must beat
    // all before it. The 69 s practice counts too, as progress is not limited to races.
    const QList<RecordRow> swims{swim("2023/05/01", "02", "01", 50, {68}), swim("2023/01/01", "02", "01", 50, {70}),
                                 swim("2023/03/01", "01", "01", 50, {69}), swim("2023/07/01", "02", "01", 50, {68}),
                                 swim("2023/09/01", "02", "01", 50, {66}), swim("2023/02/01", "02", "01", 100, {30, 60})};
    const QList<ProgressPoint> points = progressOf(swims, {QStringLiteral("01"), 50});
    QStringList dates;
    QList<bool> steps;
    for (const ProgressPoint& point : points) {
      dates << point.date;
      steps << point.personalBest;
    }
    QCOMPARE(dates, (QStringList{"2023/01/01", "2023/03/01", "2023/05/01", "2023/07/01", "2023/09/01"}));
    QCOMPARE(steps, (QList<bool>{true, true, true, false, true}));  // an equal time is no step
    QVERIFY(progressOf({}, {QStringLiteral("01"), 50}).isEmpty());
  }

  void chartPlacesSwimsAndLabelsAxes() {
    const QList<ProgressPoint> points{{"2023/01/01", 70.0, true}, {"2023/04/01", 68.5, true},
                                      {"2023/07/01", 69.0, false}, {"2023/10/01", 66.2, true}};
    const ProgressChartGeometry chart = chartOf(points);
    QStringList timeLabels, dateLabels;
    for (const ChartTick& tick : chart.timeTicks) timeLabels << tick.label;
    for (const ChartTick& tick : chart.dateTicks) dateLabels << tick.label;
    // Whole seconds, fastest at the top; at most five labels on either axis.
    QCOMPARE(timeLabels, (QStringList{"1'06\"00", "1'07\"00", "1'08\"00", "1'09\"00", "1'10\"00"}));
    QCOMPARE(dateLabels, (QStringList{"2023/01", "2023/03", "2023/05", "2023/07", "2023/09"}));
    QCOMPARE(chart.timeTicks.first().at, 0.0);
    QCOMPARE(chart.timeTicks.last().at, 1.0);
    QCOMPARE(chart.line.size(), 4);
    QCOMPARE(chart.line.first().y(), 1.0);  // 70 s, the slowest, at the bottom
    // The axis runs from 66 to 70 s, so 66.2 s lies at (66.2 - 66) / (70 - 66) = 0.05 from the
    // top. The division isn't exact in doubles, hence the tolerance.
    QVERIFY(std::abs(chart.line.last().y() - 0.05) < 1e-9);  // 66.2 s
    QVERIFY(chart.line.first().x() > 0 && chart.line.last().x() < 1);  // the markers stay inside
    // The staircase: right along each best to the next best's day, then up to it.
    QCOMPARE(chart.bestPoints.size(), 3);
    QCOMPARE(chart.bestLine.size(), 6);
    // The corner between the first two bests: the day of the second swim at the height of the
    // first. The third swim, 69.0 s, is slower than the 68.5 s before it and adds no step.
    QCOMPARE(chart.bestLine[1], QPointF(chart.line[1].x(), chart.line[0].y()));
    QCOMPARE(chart.bestLine.last(), QPointF(chart.line[3].x(), chart.line[3].y()));

    // One swim: in the middle of the date axis, between two labelled times.
    const ProgressChartGeometry single = chartOf({{"2023/05/20", 30.1, true}});
    QCOMPARE(single.line.size(), 1);
    QVERIFY(std::abs(single.line.first().x() - 0.5) < 1e-9);
    QVERIFY(single.line.first().y() > 0 && single.line.first().y() < 1);
    QVERIFY(single.timeTicks.size() >= 2);
    QVERIFY(chartOf({}).line.isEmpty());
    // A date the chart cannot place (the service checks none) is left out of it.
    QCOMPARE(chartOf({{"someday", 30.1, true}, {"2023/05/20", 30.5, false}}).line.size(), 1);
  }

  // However far apart the times, the steps grow with them and the axis keeps a few labels.
  void chartTimeLabelsStayFew_data() {
    QTest::addColumn<double>("fastest");
    QTest::addColumn<double>("slowest");
    QTest::addColumn<QStringList>("labels");
    // The ends of the axis are multiples of the step that enclose both times. With a step of 30
    // minutes, 30 s falls to 0 and 3630 s, just over an hour, needs the label at 90 minutes.
    // Minutes are not carried into hours.
    QTest::newRow("an hour apart") << 30.0 << 3630.0
                                   << QStringList{"00\"00", "30'00\"00", "60'00\"00", "90'00\"00"};
    QTest::newRow("a day apart") << 30.0 << 86400.0
                                 << QStringList{"00\"00", "600'00\"00", "1200'00\"00", "1800'00\"00"};
    // 6e10 seconds don't fit in a 32-bit integer, nor does the step of 1.8e10 seconds.
    QTest::newRow("a billion minutes")
        << 30.0 << 6e10
        << QStringList{"00\"00", "300000000'00\"00", "600000000'00\"00", "900000000'00\"00", "1200000000'00\"00"};
  }

  void chartTimeLabelsStayFew() {
    QFETCH(double, fastest);
    QFETCH(double, slowest);
    QFETCH(QStringList, labels);
    const ProgressChartGeometry chart = chartOf({{"2023/01/01", slowest, true}, {"2023/02/01", fastest, true}});
    QStringList shown;
    for (const ChartTick& tick : chart.timeTicks) shown << tick.label;
    QCOMPARE(shown, labels);
    QCOMPARE(chart.timeTicks.first().at, 0.0);
    QCOMPARE(chart.timeTicks.last().at, 1.0);
  }

  // A time no swim takes (the list leaves such rows out) still ends with a few labels.
  void chartOfAnAbsurdTimeEnds() {
    // At this size adding a second to a double leaves it unchanged, so a loop walking the axis in
    // small fixed steps would never end. Only the number of labels is checked, not their text.
    const ProgressChartGeometry chart = chartOf({{"2023/01/01", 1e300, true}, {"2023/02/01", 30.0, true}});
    QCOMPARE(chart.line.size(), 2);
    QVERIFY(chart.timeTicks.size() >= 2 && chart.timeTicks.size() <= 6);
  }

  void lapEvenness_data() {
    QTest::addColumn<RecordRow>("swim");
    QTest::addColumn<double>("pace");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<int>("fastest");
    QTest::addColumn<int>("slowest");
    QTest::newRow("one lap") << swim("2023/01/01", "02", "01", 50, {30.5}) << 61.0 << 0.0 << 0 << 0;
    // Laps of 30, 32 and 34 s. The pace is 96 s over 150 m, or 64 s per 100 m. The deviation
    // divides by the number of laps, not by one less: the root of (4 + 0 + 4) / 3 is 1.632993.
    // Laps are numbered from 0.
    QTest::newRow("three laps") << swim("2023/01/01", "02", "01", 150, {30, 62, 96}) << 64.0 << 1.632993 << 0 << 2;
    // 1500 m: 29 laps of 60 s, then a last lap of 70 s.
    QList<double> splits;
    for (int lap = 1; lap <= 29; ++lap) splits << lap * 60.0;
    splits << 29 * 60.0 + 70.0;
    // The total is 1810 s, so the pace is 1810 / 15 = 120.666667 s. The mean lap is 60.333 s, and
    // the one slow lap brings the deviation to 1.795055 s. Of the 29 equal fastest laps the first
    // is reported.
    QTest::newRow("1500 m of 30 splits, falling apart at the end")
        << swim("2023/01/01", "02", "01", 1500, splits) << 120.666667 << 1.795055 << 0 << 29;
  }

  void lapEvenness() {
    QFETCH(RecordRow, swim);
    QFETCH(double, pace);
    QFETCH(double, deviation);
    QFETCH(int, fastest);
    QFETCH(int, slowest);
    const LapEvenness evenness = lapEvennessOf(swim);
    // The expected values are rounded to six decimals, so they can't be compared exactly.
    QVERIFY2(std::abs(evenness.pacePer100 - pace) < 1e-5, qPrintable(QString::number(evenness.pacePer100)));
    QVERIFY2(std::abs(evenness.lapDeviation - deviation) < 1e-5, qPrintable(QString::number(evenness.lapDeviation)));
    QCOMPARE(evenness.fastestLap, fastest);
    QCOMPARE(evenness.slowestLap, slowest);
  }

  void csvOfTheLog() {
    const Translations& japanese = *LocaleSettings::instance().translations(AppLocale::ja);
    // The longest swim has three splits and sets the number of split columns; shorter rows are
    // filled with empty fields. The second swim's date is no date: it keeps its text, gets an
    // apostrophe in front and has its quotes doubled.
    const QList<RecordRow> swims{swim("2023/09/05", "02", "01", 100, {31.05, 65.57}),
                                 swim("=HYPERLINK(\"x\")", "01", "04", 50, {40}),
                                 swim("2023/09/07", "03", "05", 150, {30, 62.5, 96.125})};
    const QByteArray csv = swimsCsv(swims, japanese);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    // The header stays English while kinds and strokes follow the translations. The final time is
    // written as a number and as text, where 96.125 s becomes 1'36"13. The empty last entry comes
    // from the line end after the last row.
    QCOMPARE(lines, (QStringList{
        "date,kind,stroke,distance,final time (s),final time,split 1 (s),split 2 (s),split 3 (s)",
        "2023-09-05,レース,自由形,100,65.57,\"1'05\"\"57\",31.05,65.57,",
        "\"'=HYPERLINK(\"\"x\"\")\",練習,平泳ぎ,50,40,\"40\"\"00\",40,,",
        "2023-09-07,その他,個人メドレー,150,96.125,\"1'36\"\"13\",30,62.5,96.125",
        ""}));
    QCOMPARE(swimsCsv({}, japanese), QByteArray("\xEF\xBB\xBF" "date,kind,stroke,distance,final time (s),final time\r\n"));
    // A number too long to write leaves its fields empty and the others as they are.
    const QByteArray absurd = swimsCsv({swim("2023/09/05", "02", "01", 100, {31.05, 1e64})}, japanese);
    // Splitting at every comma works here because no field of this row contains one. Trimming
    // removes the carriage return but not the last comma, so the empty last field still counts.
    const QList<QByteArray> fields = absurd.split('\n').value(1).trimmed().split(',');
    QCOMPARE(fields.size(), 8);
    // The final time is the last split, so the same number leaves both field 4 and field 7 empty.
    QCOMPARE(fields[4], QByteArray());
    QCOMPARE(fields[6], QByteArray("31.05"));
    QCOMPARE(fields[7], QByteArray());
  }

  // A text field a spreadsheet would run as a formula gets an apostrophe; the numbers stay
  // numbers, a negative one too, and a formula sign past the first character changes nothing.
  void csvKeepsFormulasOut_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("row");
    QTest::newRow("=") << "=1+1" << 30.1 << R"('=1+1,Race,Freestyle,50,30.1,"30""10",30.1)";
    QTest::newRow("+") << "+1" << 30.1 << R"('+1,Race,Freestyle,50,30.1,"30""10",30.1)";
    QTest::newRow("-") << "-1" << 30.1 << R"('-1,Race,Freestyle,50,30.1,"30""10",30.1)";
    QTest::newRow("@") << "@SUM(A1)" << 30.1 << R"('@SUM(A1),Race,Freestyle,50,30.1,"30""10",30.1)";
    QTest::newRow("tab") << "\t=1" << 30.1 << "'\t=1,Race,Freestyle,50,30.1,\"30\"\"10\",30.1";
    // A carriage return forces quotes around the field, and the apostrophe goes inside them, where
    // it is the first character of the cell. The tab above needs no quotes.
    QTest::newRow("carriage return") << "\r=1" << 30.1 << "\"'\r=1\",Race,Freestyle,50,30.1,\"30\"\"10\",30.1";
    QTest::newRow("a sign inside") << "1=1" << 30.1 << R"(1=1,Race,Freestyle,50,30.1,"30""10",30.1)";
    QTest::newRow("plain text") << "Tuesday" << 30.1 << R"(Tuesday,Race,Freestyle,50,30.1,"30""10",30.1)";
    QTest::newRow("no date") << "" << 30.1 << R"(,Race,Freestyle,50,30.1,"30""10",30.1)";
    QTest::newRow("a negative time: its number as is, its text guarded")
        << "2023/09/05" << -5.0 << "2023-09-05,Race,Freestyle,50,-5,\"'-05\"\"00\",-5";
  }
  void csvKeepsFormulasOut() {
    QFETCH(QString, date);
    QFETCH(double, seconds);
    QFETCH(QString, row);
    const Translations& english = *LocaleSettings::instance().translations(AppLocale::en);
    const QByteArray csv = swimsCsv({swim(date, "02", "01", 50, {seconds})}, english);
    const QString text = QString::fromUtf8(csv.mid(3));
    // Compares everything after the header's line end, so an additional row or a missing line end
    // fails too.
    QCOMPARE(text.mid(text.indexOf(QStringLiteral("\r\n")) + 2), row + QStringLiteral("\r\n"));
  }
};

// Nothing here opens a window, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(SwimInsightsTest)
#include "tst_swim_insights.moc"
