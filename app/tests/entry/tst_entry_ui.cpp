// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form through the real scene in a window, with a fake backend and identity platform
// on a clock the test moves: opened by the floating add button, what its lap fields let
// through, a field made again showing its text, the marks after an add with empty fields, the
// date sheet and its wheels turned by hand (drag, flick, mouse wheel, keys), the year wheel's
// ends, the month names in a new language, the mask that takes a second press until the page
// has closed, and a refusal reported after the page has gone.
#include "fake_backend.h"
#include "fakes.h"
#include "shell/overlay_host.h"
#include "translation/toolkit_localization.h"
#include "translation/translation_root.h"

#include <mirlo/clock.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

#include <map>
#include <memory>
#include <optional>

using namespace mirlo;
using namespace std::chrono_literals;

namespace {

const auto find = test::findNamedItem;
const auto text = test::itemText;

QString field(int lap, int part) { return QStringLiteral("lapField%1_%2").arg(lap).arg(part); }

QPoint middleOf(QQuickItem* item) {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

qreal sceneMiddleY(QQuickItem* item) { return item->mapToScene(QPointF(0, item->height() / 2)).y(); }

// The entry a wheel shows in its middle row.
QQuickItem* shownEntry(QQuickItem* wheel) { return wheel->property("currentItem").value<QQuickItem*>(); }

// The entry of a wheel under a point of the window.
QQuickItem* entryAt(QQuickItem* wheel, QPoint point) {
  QQuickItem* view = shownEntry(wheel)->parentItem();
  const QPointF local = view->mapFromScene(point);
  return view->childAt(local.x(), local.y());
}

// A wheel at rest with its entry in the middle row, not between two rows.
bool atRest(QQuickItem* wheel) {
  QQuickItem* entry = shownEntry(wheel);
  return !wheel->property("moving").toBool() && entry &&
         qAbs(sceneMiddleY(entry) - middleOf(wheel).y()) < 1;
}

}  // namespace

class EntryUiTest : public QObject {
  Q_OBJECT

  // Every test starts on the same day.
  std::optional<ManualClock> clock_;
  std::unique_ptr<ScopedClock> installed_;
  test::FakeBackend backend_;
  test::FakeTokens tokens_;
  std::unique_ptr<QQuickView> view_;
  QObject* form_ = nullptr;
  std::unique_ptr<QSignalSpy> renders_;
  // Every turn of each wheel of the date sheet, by name.
  std::map<QString, std::unique_ptr<QSignalSpy>> turns_;

  QQuickItem* root() { return view_->rootObject(); }

  // Clicks a field and types text into it, key by key.
  void typeInto(const QString& name, const QString& typed) {
    QQuickItem* item = find(root(), name);
    QVERIFY(item);
    test::click(item);
    QTRY_VERIFY(item->hasActiveFocus());
    for (QChar c : typed) QTest::keyClick(view_.get(), c.toLatin1());
  }

  QQuickItem* wheel(const char* name) { return test::findItem(view_->contentItem(), name); }

  // Opens the date sheet by its button and watches the wheels' turns.
  void openDateSheet() {
    test::click(find(root(), "dateButton"));
    QTRY_VERIFY(root()->findChild<QObject*>("dateSheet")->property("opened").toBool());
    for (const char* name : {"dayWheel", "monthWheel", "yearWheel"})
      turns_[name] = std::make_unique<QSignalSpy>(wheel(name), SIGNAL(currentIndexChanged()));
  }

  // The day stored and the entries the wheels rest on.
  void compareDay(const QString& day) {
    QCOMPARE(text(find(root(), "dateButton")), day);
    const QStringList parts = day.split('/');
    QTRY_VERIFY(atRest(wheel("dayWheel")) && atRest(wheel("monthWheel")) && atRest(wheel("yearWheel")));
    QCOMPARE(text(shownEntry(wheel("dayWheel"))), QString::number(parts[2].toInt()));
    QCOMPARE(wheel("monthWheel")->property("currentIndex").toInt() + 1, parts[1].toInt());
    QCOMPARE(text(shownEntry(wheel("yearWheel"))), parts[0]);
  }

  void setDistance(const char* distance) {
    form_->setProperty("distance", distance);
    QTRY_COMPARE(find(root(), "lapGrid")->property("count").toInt(),
                 form_->property("lapCount").toInt());
  }

private slots:
  void initTestCase() {
    test::installSignedIn(backend_, tokens_);
  }

  void init() {
    clock_.emplace(QDateTime(QDate(2023, 9, 5), QTime(12, 0), Qt::UTC));
    installed_ = std::make_unique<ScopedClock>(*clock_);
    tokens_.requests.automaticAnswer = "fresh";
    backend_.lists.automaticAnswer = R"({"data":[]})";
    backend_.adds.automaticAnswer = "Success";
    view_ = test::showApp();
    QVERIFY(view_);
    renders_ = std::make_unique<QSignalSpy>(root()->findChild<QObject*>("homeState"), SIGNAL(rendered()));
    QTRY_VERIFY(test::findItem(root(), "addButton"));
    test::click(find(root(), "addButton"));
    QTRY_VERIFY(test::findItem(root(), "dataAddPart"));
    form_ = find(root(), "dataAddPart")->findChild<QObject*>("dataAddPartState");
    QVERIFY(form_);
    QTRY_VERIFY(!find(root(), "navigator")->property("busy").toBool());
  }

  void cleanup() {
    turns_.clear();
    renders_.reset();
    view_.reset();
    clock_->advance(1h);
    OverlayHost::instance().dismiss();
    installed_.reset();
    clock_.reset();
  }

  void opensEmptyOnToday() {
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2023/09/05"));
    QCOMPARE(find(root(), "lapGrid")->property("count").toInt(), 1);
    for (int part = 0; part < 3; ++part) QCOMPARE(text(find(root(), field(0, part))), QString());
    QCOMPARE(text(find(root(), "styleChoice")->property("contentItem").value<QQuickItem*>()), QStringLiteral("Freestyle"));
    QCOMPARE(find(root(), "typeChoice")->property("currentValue").toString(), QStringLiteral("02"));
  }

  // Minutes take any number of digits; seconds and hundredths two; nothing but digits.
  void fieldsLetThroughDigitsOnly() {
    typeInto(field(0, 0), "1x23456");
    typeInto(field(0, 1), "3a1 9");
    typeInto(field(0, 2), "5-");
    QCOMPARE(text(find(root(), field(0, 0))), QStringLiteral("123456"));
    QCOMPARE(text(find(root(), field(0, 1))), QStringLiteral("31"));
    QCOMPARE(text(find(root(), field(0, 2))), QStringLiteral("5"));
    QString held;
    QMetaObject::invokeMethod(form_, "lapText", Q_RETURN_ARG(QString, held), Q_ARG(int, 0), Q_ARG(int, 1));
    QCOMPARE(held, QStringLiteral("31"));
  }

  // Fields dropped by a shorter distance or scrolled away come back with what was typed.
  void aFieldMadeAgainShowsItsText() {
    setDistance("200m");
    typeInto(field(3, 1), "42");
    setDistance("50m");
    QVERIFY(!test::findItem(root(), field(3, 1)));
    setDistance("200m");
    QCOMPARE(text(find(root(), field(3, 1))), QStringLiteral("42"));

    // Lap 2, not lap 0: the grid keeps its current cell.
    setDistance("1500m");
    typeInto(field(2, 0), "7");
    QQuickItem* grid = find(root(), "lapGrid");
    QMetaObject::invokeMethod(grid, "positionViewAtEnd");
    QTRY_VERIFY(!test::findItem(root(), field(2, 0)));
    QVERIFY(test::findItem(root(), field(29, 2)));
    QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
    QTRY_VERIFY(test::findItem(root(), field(2, 0)));
    QCOMPARE(text(find(root(), field(2, 0))), QStringLiteral("7"));
    QCOMPARE(text(find(root(), field(3, 1))), QStringLiteral("42"));
  }

  // Empty minutes are marked without a message, empty seconds and hundredths say so; nothing
  // goes out and the home screen is rendered again.
  void anAddWithEmptyFieldsMarksThem() {
    const int renders = renders_->size();
    typeInto(field(0, 1), "31");
    test::click(find(root(), "addRecordButton"));
    QTRY_COMPARE(renders_->size(), renders + 1);
    QVERIFY(find(root(), field(0, 0))->property("marked").toBool());
    QVERIFY(!find(root(), field(0, 0) + "_message")->isVisible());
    QVERIFY(!find(root(), field(0, 1))->property("marked").toBool());
    QQuickItem* message = find(root(), field(0, 2) + "_message");
    QVERIFY(message->isVisible());
    QCOMPARE(text(message), QStringLiteral("Please enter some text"));
    QCOMPARE(OverlayHost::instance().kind(), OverlayHost::Kind::None);
    QVERIFY(!tokens_.forcedRefreshes.contains(true));
  }

  // The sheet of wheels: a turn stores the day at once; a tap outside closes it.
  void theDateSheet() {
    openDateSheet();
    compareDay("2023/09/05");
    test::turnMouseWheel(view_.get(), middleOf(wheel("monthWheel")), 120);
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2023/08/05"));
    test::turnMouseWheel(view_.get(), middleOf(wheel("yearWheel")), -120);
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2024/08/05"));
    QTest::mouseClick(view_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 100));
    QTRY_VERIFY(!root()->findChild<QObject*>("dateSheet")->property("visible").toBool());
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2024/08/05"));
  }

  // A wheel dragged slowly stays under the pointer, row for row, and rests on the nearest row
  // when let go; flicked, it turns on after the release and comes to rest on a row. The day is
  // stored at every row, and the other wheels stay where they are.
  void aWheelTurnedByHand_data() {
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("restMs");
    QTest::addColumn<QString>("day");  // empty: a flick, wherever it ends
    // Rows are 52 high; the first 12 px pick the wheel up.
    QTest::newRow("slow drag up") << -150 << 25 << 16 << 100 << "2023/09/08";
    QTest::newRow("slow drag down") << 150 << 25 << 16 << 100 << "2023/09/02";
    QTest::newRow("flick up") << -150 << 10 << 5 << 1 << QString();
    QTest::newRow("flick down") << 150 << 10 << 5 << 1 << QString();
  }

  void aWheelTurnedByHand() {
    QFETCH(int, by);
    QFETCH(int, steps);
    QFETCH(int, stepMs);
    QFETCH(int, restMs);
    QFETCH(QString, day);
    openDateSheet();
    QQuickItem* dayWheel = wheel("dayWheel");
    // Across the wheel's middle, so that the pointer stays in the window.
    const QPoint start = middleOf(dayWheel) - QPoint(0, by / 2);
    QPointer<QQuickItem> held = entryAt(dayWheel, start);
    QVERIFY(held);
    int step = 0;
    qreal pointerY = start.y(), heldY = sceneMiddleY(held), slip = 0;
    bool turning = false;
    test::drag(view_.get(), start, QPoint(0, by), steps, stepMs, restMs, [&] {
      const qreal nextPointerY = start.y() + qreal(by) * ++step / steps;
      if (!held) return;
      if (turning) slip = qMax(slip, qAbs((sceneMiddleY(held) - heldY) - (nextPointerY - pointerY)));
      turning = dayWheel->property("moving").toBool();
      pointerY = nextPointerY;
      heldY = sceneMiddleY(held);
    });
    QVERIFY2(held, "the wheel dropped the entry under the pointer");
    QVERIFY(turning);
    QVERIFY2(slip < 0.5, qPrintable(QStringLiteral("the wheel slipped %1 px from the pointer").arg(slip)));
    const qsizetype rowsWhileHeld = turns_["dayWheel"]->size();
    QTRY_VERIFY_WITH_TIMEOUT(atRest(dayWheel), 10000);
    const QString stored = text(find(root(), "dateButton"));
    if (day.isEmpty()) {
      QVERIFY2(turns_["dayWheel"]->size() >= rowsWhileHeld + 2, "the flick stopped at the release");
      day = stored;
    }
    QCOMPARE(stored.section('/', 0, 1), QStringLiteral("2023/09"));
    compareDay(day);
    QCOMPARE(turns_["monthWheel"]->size(), 0);
    QCOMPARE(turns_["yearWheel"]->size(), 0);
  }

  // One row for each notch of the mouse wheel, whatever the notches are made of.
  void mouseWheelNotches_data() {
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<QString>("day");
    QTest::newRow("three notches towards the user") << QList<int>{-120, -120, -120} << "2023/09/08";
    QTest::newRow("three notches away") << QList<int>{120, 120, 120} << "2023/09/02";
    QTest::newRow("half notches") << QList<int>{-60, -60, -60, -60, -60} << "2023/09/07";
    QTest::newRow("a half notch back") << QList<int>{-60, 60, -60, -120} << "2023/09/06";
  }

  void mouseWheelNotches() {
    QFETCH(QList<int>, turns);
    QFETCH(QString, day);
    openDateSheet();
    for (int angleDelta : turns)
      test::turnMouseWheel(view_.get(), middleOf(wheel("dayWheel")), angleDelta);
    compareDay(day);
    QCOMPARE(turns_["monthWheel"]->size(), 0);
  }

  // Up and Down turn the wheel that Tab has brought the keys to.
  void keysTurnTheFocusedWheel() {
    openDateSheet();
    for (int tab = 0; tab < 4 && !wheel("dayWheel")->hasActiveFocus(); ++tab)
      QTest::keyClick(view_.get(), Qt::Key_Tab);
    QVERIFY(wheel("dayWheel")->hasActiveFocus());
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(view_.get(), key);
    compareDay("2023/09/06");
    QTest::keyClick(view_.get(), Qt::Key_Tab);
    QVERIFY(wheel("monthWheel")->hasActiveFocus());
    QTest::keyClick(view_.get(), Qt::Key_Up);
    compareDay("2023/08/06");
    QCOMPARE(turns_["yearWheel"]->size(), 0);
  }

  // The day and month wheels go round; the year wheel stops at its ends, turned by key or by
  // the mouse wheel.
  void theWheelsEnds_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("wheelName");
    QTest::addColumn<int>("key");    // 0: a notch of the mouse wheel instead
    QTest::addColumn<int>("notch");  // eighths of a degree, positive away from the user
    QTest::addColumn<QString>("day");
    const QDate first(2000, 9, 5), last(2101, 1, 1);
    QTest::newRow("2000, Up") << first << "yearWheel" << int(Qt::Key_Up) << 0 << "2000/09/05";
    QTest::newRow("2000, a notch away") << first << "yearWheel" << 0 << 120 << "2000/09/05";
    QTest::newRow("2101, Down") << last << "yearWheel" << int(Qt::Key_Down) << 0 << "2101/01/01";
    QTest::newRow("2101, a notch towards the user") << last << "yearWheel" << 0 << -120 << "2101/01/01";
    QTest::newRow("2101, Up") << last << "yearWheel" << int(Qt::Key_Up) << 0 << "2100/01/01";
    QTest::newRow("January, Up") << QDate(2023, 1, 5) << "monthWheel" << int(Qt::Key_Up) << 0 << "2023/12/05";
    QTest::newRow("December, a notch towards the user")
        << QDate(2023, 12, 5) << "monthWheel" << 0 << -120 << "2023/01/05";
    QTest::newRow("the 1st, Up") << QDate(2023, 10, 1) << "dayWheel" << int(Qt::Key_Up) << 0 << "2023/10/31";
  }

  void theWheelsEnds() {
    QFETCH(QDate, from);
    QFETCH(QString, wheelName);
    QFETCH(int, key);
    QFETCH(int, notch);
    QFETCH(QString, day);
    QMetaObject::invokeMethod(form_, "pickDate", Q_ARG(int, from.year()), Q_ARG(int, from.month()),
                              Q_ARG(int, from.day()));
    openDateSheet();
    compareDay(from.toString("yyyy/MM/dd"));
    QQuickItem* turned = wheel(qPrintable(wheelName));
    if (key) {
      for (int tab = 0; tab < 4 && !turned->hasActiveFocus(); ++tab) QTest::keyClick(view_.get(), Qt::Key_Tab);
      QVERIFY(turned->hasActiveFocus());
      QTest::keyClick(view_.get(), Qt::Key(key));
    } else {
      test::turnMouseWheel(view_.get(), middleOf(turned), notch);
    }
    compareDay(day);
  }

  // A day the month lacks: the day wheel turns back to the month's last day, whether the day
  // wheel went past it or another wheel took the day away.
  void aDayTheMonthLacks() {
    openDateSheet();
    const QPoint day = middleOf(wheel("dayWheel"));
    const QPoint month = middleOf(wheel("monthWheel"));
    test::turnMouseWheel(view_.get(), month, -120);
    for (int notch = 0; notch < 5; ++notch) test::turnMouseWheel(view_.get(), day, 120);
    compareDay("2023/10/31");
    test::turnMouseWheel(view_.get(), month, 120);
    compareDay("2023/09/30");
    test::turnMouseWheel(view_.get(), day, -120);
    compareDay("2023/09/30");
    test::drag(view_.get(), day, QPoint(0, -60), 10, 16, 100);
    compareDay("2023/09/30");
    QCOMPARE(turns_["yearWheel"]->size(), 0);
  }

  // The month names follow a new language while the form is open, as the toolkit's texts do.
  void monthNamesInANewLanguage() {
    openDateSheet();
    TranslationProvider& provider = TranslationRoot::provider();
    Translations* before = provider.translations();
    const QString september = text(shownEntry(wheel("monthWheel")));
    QCOMPARE(september, ToolkitLocalization::instance().locale().standaloneMonthName(9));
    provider.publish(LocaleSettings::instance().translations(
        before->locale() == AppLocale::ja ? AppLocale::es : AppLocale::ja));
    const QString other = ToolkitLocalization::instance().locale().standaloneMonthName(9);
    QVERIFY(other != september);
    QCOMPARE(text(shownEntry(wheel("monthWheel"))), other);
    provider.publish(before);
    QCOMPARE(text(shownEntry(wheel("monthWheel"))), september);
  }

  // The loading mask takes a second press; the page closes after 5 + 2 s and the success toast
  // shows over the home screen, which is not rendered again.
  void theMaskTakesASecondPress() {
    typeInto(field(0, 0), "0");
    typeInto(field(0, 1), "31");
    typeInto(field(0, 2), "5");
    const int renders = renders_->size();
    QQuickItem* add = find(root(), "addRecordButton");
    QSignalSpy presses(add, SIGNAL(clicked()));
    test::click(add);
    QTRY_VERIFY(OverlayHost::instance().blocking());
    test::click(add);
    test::click(find(root(), "closePageButton"));
    clock_->advance(6999ms);
    QCOMPARE(presses.size(), 1);
    QVERIFY(test::findItem(root(), "dataAddPart"));
    clock_->advance(1ms);
    QTRY_VERIFY(!test::findItem(root(), "dataAddPart"));
    QCOMPARE(tokens_.forcedRefreshes.count(true), 1);
    QCOMPARE(backend_.addCalls.size(), 1);
    QVERIFY(backend_.addCalls.first().last().startsWith(R"({"date":"2023/09/05","distance":"50m","lapTime":[["0","31","5"],)"));
    QCOMPARE(OverlayHost::instance().kind(), OverlayHost::Kind::Success);
    QCOMPARE(text(find(root(), "toastText")), QStringLiteral("Grant Success!"));
    QCOMPARE(renders_->size(), renders);
  }

  // The callback outlives the page: a refusal, reported over the home screen 2 s after the page
  // closed, renders the home screen again.
  void aRefusalAfterClosingRendersTheHome() {
    backend_.adds.automaticAnswer = "Refused";
    typeInto(field(0, 0), "0");
    typeInto(field(0, 1), "31");
    typeInto(field(0, 2), "5");
    const int renders = renders_->size();
    test::click(find(root(), "addRecordButton"));
    clock_->advance(7s);
    QTRY_VERIFY(!test::findItem(root(), "dataAddPart"));
    QCOMPARE(renders_->size(), renders);
    clock_->advance(2s);
    QCOMPARE(OverlayHost::instance().kind(), OverlayHost::Kind::Error);
    QCOMPARE(text(find(root(), "toastText")), QStringLiteral("Invaild number"));
    QCOMPARE(renders_->size(), renders + 1);
  }
};

QTEST_MAIN(EntryUiTest)
#include "tst_entry_ui.moc"
