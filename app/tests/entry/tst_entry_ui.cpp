// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form through the real scene in a window, with a fake backend and identity platform
// on a clock the test moves: opened by the floating add button, what its lap fields let
// through, a field made again showing its text, the marks after an add with empty fields, the
// date sheet, the mask that takes a second press until the page has closed, and a refusal
// reported after the page has gone.
#include "fake_backend.h"
#include "fakes.h"
#include "overlay_host.h"

#include <mirlo/clock.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace mirlo;
using namespace std::chrono_literals;

namespace {

const auto find = test::findNamedItem;
const auto text = test::itemText;

QString field(int lap, int part) { return QStringLiteral("lapField%1_%2").arg(lap).arg(part); }

}  // namespace

class EntryUiTest : public QObject {
  Q_OBJECT

  ManualClock clock_{QDateTime(QDate(2023, 9, 5), QTime(12, 0), Qt::UTC)};
  std::unique_ptr<ScopedClock> installed_;
  test::FakeBackend backend_;
  test::FakeTokens tokens_;
  std::unique_ptr<QQuickView> view_;
  QObject* form_ = nullptr;
  std::unique_ptr<QSignalSpy> renders_;

  QQuickItem* root() { return view_->rootObject(); }

  // Clicks a field and types text into it, key by key.
  void typeInto(const QString& name, const QString& typed) {
    QQuickItem* item = find(root(), name);
    QVERIFY(item);
    test::click(item);
    QTRY_VERIFY(item->hasActiveFocus());
    for (QChar c : typed) QTest::keyClick(view_.get(), c.toLatin1());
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
    installed_ = std::make_unique<ScopedClock>(clock_);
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
    renders_.reset();
    view_.reset();
    clock_.advance(1h);
    OverlayHost::instance().dismiss();
    installed_.reset();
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
    test::click(find(root(), "dateButton"));
    QQuickItem* sheet = nullptr;
    QTRY_VERIFY((sheet = test::findItem(root()->window()->contentItem(), "dayWheel")) && sheet->isVisible());
    QObject* drawer = root()->findChild<QObject*>("dateSheet");
    QTRY_VERIFY(drawer->property("opened").toBool());
    QCOMPARE(test::findItem(root()->window()->contentItem(), "dayWheel")->property("currentIndex").toInt(), 4);
    QCOMPARE(test::findItem(root()->window()->contentItem(), "monthWheel")->property("currentIndex").toInt(), 8);
    test::findItem(root()->window()->contentItem(), "monthWheel")->setProperty("currentIndex", 1);
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2023/02/05"));
    test::findItem(root()->window()->contentItem(), "yearWheel")->setProperty("currentIndex", 24);
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2024/02/05"));
    QTest::mouseClick(view_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 100));
    QTRY_VERIFY(!drawer->property("visible").toBool());
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2024/02/05"));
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
    clock_.advance(6999ms);
    QCOMPARE(presses.size(), 1);
    QVERIFY(test::findItem(root(), "dataAddPart"));
    clock_.advance(1ms);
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
    clock_.advance(7s);
    QTRY_VERIFY(!test::findItem(root(), "dataAddPart"));
    QCOMPARE(renders_->size(), renders);
    clock_.advance(2s);
    QCOMPARE(OverlayHost::instance().kind(), OverlayHost::Kind::Error);
    QCOMPARE(text(find(root(), "toastText")), QStringLiteral("Invaild number"));
    QCOMPARE(renders_->size(), renders + 1);
  }
};

QTEST_MAIN(EntryUiTest)
#include "tst_entry_ui.moc"
