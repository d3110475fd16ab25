// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form's state with a fake backend and identity platform on a clock the test moves:
// the drop-downs and the day, the check of the shown fields, the submit's waits and body, and
// how each outcome ends (toast, page closed or not, callback or not).
#include "entry/data_add_part_state.h"
#include "fake_backend.h"
#include "shell/overlay_host.h"

#include <mirlo/clock.h>

#include <QtTest/QtTest>

#include <optional>

#include <time.h>  // tzset

using namespace mirlo;
using namespace std::chrono_literals;
using test::FakeBackend;
using test::FakeTokens;

namespace {

using Part = DataAddPartState::Part;

QString emptyRows(int count) {
  QStringList rows(count, QStringLiteral(R"(["","",""])"));
  return rows.join(u',');
}

void type(DataAddPartState& form, int lap, const QStringList& texts) {
  for (int part = 0; part < 3; ++part) form.setLapText(lap, part, texts[part]);
}

// Every field of the first laps on screen, as the page reports them.
void show(DataAddPartState& form, int laps) {
  for (int lap = 0; lap < laps; ++lap)
    for (int part = 0; part < 3; ++part) form.fieldShown(lap, part);
}

QVariantList values(const QVariantList& items) {
  QVariantList codes;
  for (const QVariant& item : items) codes << item.toMap().value("value");
  return codes;
}

QStringList texts(const QVariantList& items) {
  QStringList shown;
  for (const QVariant& item : items) shown << item.toMap().value("text").toString();
  return shown;
}

}  // namespace

class DataAddPartStateTest : public QObject {
  Q_OBJECT

  ManualClock clock_;
  std::unique_ptr<ScopedClock> installed_;
  FakeBackend backend_;
  FakeTokens tokens_;
  std::unique_ptr<DataAddPartState> form_;
  int callbacks_ = 0;

  OverlayHost& overlay() { return OverlayHost::instance(); }

private slots:
  void init() {
    clock_ = ManualClock(QDateTime(QDate(2023, 9, 5), QTime(12, 0), Qt::UTC));  // every test at noon
    installed_ = std::make_unique<ScopedClock>(clock_);
    backend_ = {};
    tokens_ = {};
    tokens_.requests.automaticAnswer = "fresh";
    backend_.adds.automaticAnswer = "Success";
    test::StandInIdentity::attach(true, tokens_.source());
    form_ = std::make_unique<DataAddPartState>(backend_);
    callbacks_ = 0;
    form_->setCallback([this] { ++callbacks_; });
  }

  void cleanup() {
    form_.reset();
    clock_.advance(1h);  // every wait and toast runs out
    overlay().dismiss();
    installed_.reset();
  }

  void startsAsARaceOf50mToday() {
    QCOMPARE(form_->style(), QStringLiteral("01"));
    QCOMPARE(form_->type(), QStringLiteral("02"));
    QCOMPARE(form_->distance(), QStringLiteral("50m"));
    QCOMPARE(form_->lapCount(), 1);
    QCOMPARE(form_->dateText(), QStringLiteral("2023/09/05"));
    QCOMPARE(values(form_->styleItems()), (QVariantList{"01", "02", "03", "04", "05"}));
    QCOMPARE(texts(form_->styleItems()),
             (QStringList{"Freestyle", "Backstroke", "Butterfly", "Breaststroke", "Individual Medley"}));
    // The kinds in code order, not in the order of the tabs.
    QCOMPARE(values(form_->typeItems()), (QVariantList{"01", "02", "03"}));
    QCOMPARE(texts(form_->typeItems()), (QStringList{"Practice", "Race", "Other"}));
    QCOMPARE(texts(form_->distanceItems()), (QStringList{"50m", "100m", "200m", "400m", "800m", "1500m"}));
    QCOMPARE(values(form_->distanceItems()), (QVariantList{"50m", "100m", "200m", "400m", "800m", "1500m"}));
    form_->setDistance("1500m");
    QCOMPARE(form_->lapCount(), 30);
  }

  // The day shown and sent is the person's, not UTC's: far from UTC, around midnight, they
  // differ. Both rows at 2023/09/05 10:30 UTC.
  void startsOnTheLocalDay_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("day");
    QTest::newRow("UTC+14, half past midnight") << QByteArray("Pacific/Kiritimati") << "2023/09/06";
    QTest::newRow("UTC-11, half past eleven the night before") << QByteArray("Pacific/Pago_Pago") << "2023/09/04";
  }
  void startsOnTheLocalDay() {
    QFETCH(QByteArray, zone);
    QFETCH(QString, day);
    const std::optional<QByteArray> before =
        qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
    qputenv("TZ", zone);
    tzset();
    const auto restore = qScopeGuard([&] {
      if (before) qputenv("TZ", *before); else qunsetenv("TZ");
      tzset();
    });
    ManualClock clock(QDateTime(QDate(2023, 9, 5), QTime(10, 30), Qt::UTC));
    ScopedClock useClock(clock);
    DataAddPartState form(backend_);
    QCOMPARE(form.dateText(), day);
    show(form, 1);
    type(form, 0, {"0", "31", "05"});
    form.submit();
    clock.advance(7s);
    QCOMPARE(backend_.addCalls.size(), 1);
    const QString body = backend_.addCalls.first().last();
    QVERIFY2(body.startsWith(QStringLiteral(R"({"date":"%1",)").arg(day)), qPrintable(body));
  }

  // The wheels' day, kept within its month and within 2000/01/01 to 2101/01/01.
  void pickingADay_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("picked");
    QTest::newRow("a day") << 2024 << 2 << 29 << "2024/02/29";
    QTest::newRow("first day") << 2000 << 1 << 1 << "2000/01/01";
    QTest::newRow("last day") << 2101 << 1 << 1 << "2101/01/01";
    QTest::newRow("31 February") << 2023 << 2 << 31 << "2023/02/28";
    QTest::newRow("30 February of a leap year") << 2024 << 2 << 30 << "2024/02/29";
    QTest::newRow("31 April") << 2023 << 4 << 31 << "2023/04/30";
    QTest::newRow("May of 2101") << 2101 << 5 << 20 << "2101/01/01";
    QTest::newRow("before 2000") << 1999 << 12 << 31 << "2000/12/31";
  }
  void pickingADay() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, picked);
    QSignalSpy changed(form_.get(), &DataAddPartState::dateChanged);
    form_->pickDate(year, month, day);
    QCOMPARE(form_->dateText(), picked);
    QCOMPARE(changed.size(), 1);
  }

  // Only fields on screen are checked: empty minutes are marked without a message, empty
  // seconds and hundredths say so; nothing is sent and the callback is called.
  void emptyShownFieldsAreMarked() {
    form_->setDistance("100m");
    show(*form_, 2);
    type(*form_, 0, {"0", "31", "05"});
    form_->setLapText(1, Part::Seconds, "34");
    form_->submit();
    QList<bool> marked(90, false);
    marked[3] = marked[5] = true;
    QCOMPARE(form_->invalidFields(), marked);
    QStringList messages(90);
    messages[5] = "Please enter some text";
    QCOMPARE(form_->fieldMessages(), messages);
    QCOMPARE(callbacks_, 1);
    QCOMPARE(overlay().kind(), OverlayHost::Kind::None);
    clock_.advance(1min);
    QCOMPARE(tokens_.forcedRefreshes.size(), 0);

    // A field made again starts unmarked; a press with every shown field typed clears the rest.
    form_->fieldGone(1, Part::Minutes);
    QVERIFY(!form_->invalidFields()[3]);
    form_->setLapText(1, Part::Hundredths, "20");
    form_->submit();
    QCOMPARE(form_->invalidFields(), QList<bool>(90, false));
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Loading);
  }

  // 0 : 31 : 5 is 31.05 s; after 5 s for the lap and 2 s more the page closes and the whole grid
  // goes out with a freshly refreshed token; "Success" shows its toast and nothing else.
  void fiftyMetres() {
    show(*form_, 1);
    type(*form_, 0, {"0", "31", "5"});
    QSignalSpy closed(form_.get(), &DataAddPartState::closeRequested);
    form_->submit();
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Loading);
    QCOMPARE(overlay().text(), QStringLiteral("loading..."));
    QVERIFY(overlay().blocking());
    QCOMPARE(form_->lapSeconds(), QList<double>{31.05});
    clock_.advance(6999ms);
    QCOMPARE(closed.size(), 0);
    QCOMPARE(tokens_.forcedRefreshes.size(), 0);
    clock_.advance(1ms);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(tokens_.forcedRefreshes, QList<bool>{true});
    const QString body = R"({"date":"2023/09/05","distance":"50m","lapTime":[["0","31","5"],)" + emptyRows(29) +
                         R"(],"style":"01","type":"02"})";
    QCOMPARE(backend_.addCalls, (QList<QStringList>{{"fresh", body}}));
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Success);
    QCOMPARE(overlay().text(), QStringLiteral("Grant Success!"));
    QVERIFY(!overlay().blocking());
    form_.reset();  // the page has closed
    clock_.advance(1min);
    QCOMPARE(callbacks_, 0);
    QCOMPARE(overlay().kind(), OverlayHost::Kind::None);
  }

  // Rows typed for 200 m stay in the grid and in the body after 100 m is chosen; only the
  // first two are read as laps.
  void rowsPastTheDistanceAreSent() {
    form_->setDistance("200m");
    show(*form_, 4);
    const QList<QStringList> laps{{"0", "31", "05"}, {"1", "05", "57"}, {"1", "40", "10"}, {"2", "15", "93"}};
    for (int lap = 0; lap < 4; ++lap) type(*form_, lap, laps[lap]);
    form_->setDistance("100m");
    QCOMPARE(form_->lapCount(), 2);
    for (int lap = 2; lap < 4; ++lap)
      for (int part = 0; part < 3; ++part) form_->fieldGone(lap, part);
    form_->setStyle("04");
    form_->setType("01");
    form_->pickDate(2024, 2, 29);
    form_->submit();
    clock_.advance(12s);
    QCOMPARE(form_->lapSeconds(), (QList<double>{31.05, 65.57}));
    QCOMPARE(backend_.addCalls.size(), 1);
    const QString body = R"({"date":"2024/02/29","distance":"100m","lapTime":[["0","31","05"],["1","05","57"],)"
                         R"(["1","40","10"],["2","15","93"],)" + emptyRows(26) + R"(],"style":"04","type":"01"})";
    QCOMPARE(backend_.addCalls.first().last(), body);
  }

  // The waits run on the application's clock: 5 s a lap, then 2 s.
  void waitsForEveryLap_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<int>("seconds");
    QTest::newRow("50m") << "50m" << 7;
    QTest::newRow("400m") << "400m" << 42;
    QTest::newRow("1500m") << "1500m" << 152;
    QTest::newRow("past the grid's 30 rows") << "3000m" << 152;
  }
  void waitsForEveryLap() {
    QFETCH(QString, distance);
    QFETCH(int, seconds);
    form_->setDistance(distance);
    for (int lap = 0; lap < form_->lapCount(); ++lap)
      type(*form_, lap, {QString::number(lap), "30", "0"});
    QSignalSpy closed(form_.get(), &DataAddPartState::closeRequested);
    form_->submit();
    clock_.advance(std::chrono::seconds(seconds) - 1ms);
    QCOMPARE(closed.size(), 0);
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Loading);
    clock_.advance(1ms);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(form_->lapSeconds().size(), form_->lapCount());
    QCOMPARE(form_->lapSeconds().last(), (form_->lapCount() - 1) * 60 + 30.0);
    QCOMPARE(backend_.addCalls.size(), 1);
  }

  // After the page has closed, every failure shows the error toast 2 s later, behind the mask
  // until then, and calls the callback.
  void failuresAfterClosing_data() {
    QTest::addColumn<QString>("token");   // "fail", "" (nobody signed in) or a token
    QTest::addColumn<QString>("answer");  // "fail" or the service's reply
    QTest::addColumn<int>("sent");
    QTest::newRow("refused") << "fresh" << "Refused" << 1;
    QTest::newRow("no answer") << "fresh" << "fail" << 1;
    QTest::newRow("nobody signed in") << "" << "Success" << 0;
    QTest::newRow("no token") << "fail" << "Success" << 0;
  }
  void failuresAfterClosing() {
    QFETCH(QString, token);
    QFETCH(QString, answer);
    QFETCH(int, sent);
    tokens_.requests.automaticAnswer.reset();
    backend_.adds.automaticAnswer.reset();
    type(*form_, 0, {"0", "31", "5"});
    QSignalSpy closed(form_.get(), &DataAddPartState::closeRequested);
    form_->submit();
    clock_.advance(7s);
    QCOMPARE(closed.size(), 1);
    form_.reset();  // the page has closed
    if (token == "fail") tokens_.requests.last().fail(); else tokens_.requests.last().answer(token);
    QCOMPARE(backend_.addCalls.size(), sent);
    if (sent) {
      if (answer == "fail") backend_.adds.last().fail(); else backend_.adds.last().answer(answer);
    }
    clock_.advance(1999ms);
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Loading);
    QCOMPARE(callbacks_, 0);
    clock_.advance(1ms);
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Error);
    QCOMPARE(overlay().text(), QStringLiteral("Invaild number"));
    QCOMPARE(callbacks_, 1);
  }

  // A lap whose field was never on screen and is empty ends the submit at that lap: the page
  // stays with its texts, and after 2 s the error toast and the callback.
  void anEmptyLapOffScreenKeepsThePageOpen() {
    form_->setDistance("100m");
    show(*form_, 1);
    type(*form_, 0, {"0", "31", "05"});
    QSignalSpy closed(form_.get(), &DataAddPartState::closeRequested);
    form_->submit();
    QVERIFY(form_->submitting());
    clock_.advance(6999ms);  // the first lap's 5 s, then the error's 2 s
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Loading);
    clock_.advance(1ms);
    QCOMPARE(overlay().kind(), OverlayHost::Kind::Error);
    QCOMPARE(callbacks_, 1);
    QCOMPARE(closed.size(), 0);
    QVERIFY(!form_->submitting());
    QCOMPARE(form_->lapSeconds(), QList<double>{31.05});
    QCOMPARE(form_->lapText(0, Part::Seconds), QStringLiteral("31"));
    QCOMPARE(tokens_.forcedRefreshes.size(), 0);

    // Corrected, the next press goes through.
    type(*form_, 1, {"1", "05", "57"});
    form_->submit();
    clock_.advance(12s);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(backend_.addCalls.size(), 1);
  }

  void aSecondPressWhileSubmittingDoesNothing() {
    type(*form_, 0, {"0", "31", "5"});
    form_->submit();
    clock_.advance(3s);
    form_->submit();
    clock_.advance(1min);
    QCOMPARE(tokens_.forcedRefreshes.size(), 1);
    QCOMPARE(backend_.addCalls.size(), 1);
  }
};

QTEST_GUILESS_MAIN(DataAddPartStateTest)
#include "tst_data_add_part_state.moc"
