// SPDX-License-Identifier: GPL-3.0-or-later
// Every page of the real scene walked item by item, with an assistive technology listening:
// each control a person can act on (shown and enabled) has an accessible name and role and is
// reached by Tab, and one round of Tab from the page's first control visits each of them once.
// Then the keys that act: Enter presses the focused button, Escape closes the date sheet and
// the pushed pages, the topmost first.
#include "records/backend.h"
#include "fake_backend.h"
#include "fakes.h"
#include "platform/platform_services.h"
#include "sample_swims.h"

#include <mirlo/clock.h>
#include <mirlo/testing/test_path.h>

#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace mirlo;

namespace {

const auto find = test::findNamedItem;

bool actsOnInput(const QQuickItem* item) {
  for (const char* type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickTextInput",
                           "QQuickTextEdit", "QQuickTumbler"})
    if (item->inherits(type)) return true;
  return item->activeFocusOnTab();
}

// The controls a person can act on now, in the order of the item tree. A control's own parts
// (the text field of a drop-down) are the control's.
void collectControls(QQuickItem* item, QList<QQuickItem*>& controls) {
  if (!item->isVisible() || !item->isEnabled()) return;
  if (actsOnInput(item)) {
    controls << item;
    return;
  }
  for (QQuickItem* child : item->childItems()) collectControls(child, controls);
}

QString describe(QQuickItem* item) {
  QString text;
  QDebug(&text) << item;
  return text;
}

// One round of Tab from the first control: the controls it visits, until it is back.
QList<QQuickItem*> tabRound(QQuickItem* first) {
  QList<QQuickItem*> visited;
  first->forceActiveFocus(Qt::TabFocusReason);
  QWindow* window = first->window();
  auto* quickWindow = static_cast<QQuickWindow*>(window);
  for (int presses = 0; presses < 200; ++presses) {
    QQuickItem* focus = quickWindow->activeFocusItem();
    if (!focus || visited.contains(focus)) break;
    visited << focus;
    QTest::keyClick(window, Qt::Key_Tab);
  }
  return visited;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

  test::FakeBackend backend_;
  test::FakeTokens tokens_;
  std::unique_ptr<ManualClock> clock_;
  std::unique_ptr<ScopedClock> installedClock_;
  std::unique_ptr<QQuickView> view_;

  QQuickItem* root() { return view_->rootObject(); }

  void show(bool consented, bool signedIn) {
    auto store = std::make_unique<test::FakeKeyValueStore>();
    if (consented) store->values.insert("consent", true);
    PlatformServices::setKeyValueStore(std::move(store));
    test::StandInIdentity::attach(signedIn, tokens_.source());
    view_ = test::showApp(QSize(1280, 1150));  // the first race cards, a 1500 m among them
    QVERIFY(view_);
  }

  void waitForCards() {
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY(find(root(), "raceList") && find(root(), "raceList")->isVisible());
    QTRY_VERIFY(test::findItem(root(), "recordCard0") && test::findItem(root(), "recordCard1"));
  }

  // Pushes a page over the main frame through its control and waits for the push to end.
  void pushWith(QQuickItem* control) {
    if (QTest::currentTestFailed()) return;
    QVERIFY(control);
    test::click(control);
    QQuickItem* stack = find(root(), "navigator");
    QTRY_VERIFY(!stack->property("busy").toBool());
  }

  QObject* dateSheet() { return find(root(), "dataAddPart")->findChild<QObject*>("dateSheet"); }

  // Brings the scene to the page named page.
  void reach(const QString& page) {
    show(page != "consent", page != "consent" && page != "signIn");
    if (page == "consent" || page == "signIn") return;
    waitForCards();
    if (page == "team") test::click(find(root(), "bottomItem1"));
    if (page == "detail") pushWith(find(find(root(), "raceList"), "recordCard1"));
    if (page == "entry" || page == "dateSheet" || page == "import") pushWith(find(root(), "addButton"));
    if (page == "dateSheet" && !QTest::currentTestFailed()) {
      test::click(find(root(), "dateButton"));
      QTRY_VERIFY(dateSheet()->property("opened").toBool());
    }
    if (page == "import" && !QTest::currentTestFailed()) importPractice();
    if (page == "insights") pushWith(find(root(), "insightsButton"));
    if (page == "settings" || page.startsWith("licen")) pushWith(find(root(), "settingsButton"));
    if (page.startsWith("licen") && !QTest::currentTestFailed()) pushWith(find(root(), "settingEntry3"));
    if (page == "licenceText" && !QTest::currentTestFailed()) pushWith(find(root(), "license0"));
  }

  // The import page over the form, through the file dialog's keys, with the practice's third
  // interval and a length of it chosen, so that every correction can be made.
  void importPractice() {
    pushWith(find(root(), "importButton"));
    QObject* dialog = find(root(), "dataAddPart")->findChild<QObject*>("importDialog");
    QTRY_VERIFY(dialog->property("visible").toBool());
    test::openInFileDialog(view_.get(), (mirlo::testing::testPath("MIRLO_FIT_FIXTURES") + QStringLiteral("/practice_25m_8x100_missed_turn.fit")));
    QTRY_VERIFY(test::findItem(root(), "fitImportPage"));
    QTRY_VERIFY(!find(root(), "navigator")->property("busy").toBool());
    test::click(find(root(), "intervalRow2"));
    QTRY_VERIFY(test::findItem(root(), "lengthRow1"));
    test::click(find(root(), "lengthRow1"));
  }

  QQuickItem* stackTop() { return find(root(), "navigator")->property("currentItem").value<QQuickItem*>(); }

private slots:
  void initTestCase() {
    // Controls give themselves names (a button its text) once an assistive technology listens.
    QAccessible::setActive(true);
    Backend::setInstance(&backend_);
    tokens_.requests.automaticAnswer = "token";
    backend_.lists.automaticAnswer = QString::fromLatin1(test::sampleListAnswer());
    backend_.points.automaticAnswer = R"({"response":523}|{"response":611})";
    clock_ = std::make_unique<ManualClock>(QDateTime(QDate(2023, 9, 5), QTime(12, 0), Qt::UTC));
    installedClock_ = std::make_unique<ScopedClock>(*clock_);
  }

  void cleanup() { view_.reset(); }

  void everyControlIsNamedAndInTheTabChain_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("atLeast");  // controls the page shows, so that an empty walk fails
    QTest::newRow("consent") << "consent" << 4;  // the start button waits for both boxes
    QTest::newRow("sign-in") << "signIn" << 4;
    QTest::newRow("main frame and list") << "list" << 7;
    QTest::newRow("team") << "team" << 4;
    QTest::newRow("detail") << "detail" << 2;
    QTest::newRow("entry form") << "entry" << 9;
    QTest::newRow("date sheet") << "dateSheet" << 3;
    QTest::newRow("insights") << "insights" << 5;
    QTest::newRow("import") << "import" << 15;  // 8 intervals, 3 lengths, the corrections
    QTest::newRow("settings") << "settings" << 7;
    QTest::newRow("licences") << "licences" << 5;
    QTest::newRow("licence text") << "licenceText" << 2;
  }

  void everyControlIsNamedAndInTheTabChain() {
    QFETCH(QString, page);
    QFETCH(int, atLeast);
    reach(page);
    if (QTest::currentTestFailed()) return;
    // The date sheet is a pop-up over the form: its wheels are the controls then. Elsewhere
    // the whole window is walked: the pages under the top of the stack are hidden.
    QQuickItem* scope = page == "dateSheet" ? dateSheet()->property("contentItem").value<QQuickItem*>()
                                            : view_->contentItem();
    QList<QQuickItem*> controls;
    collectControls(scope, controls);
    QVERIFY2(controls.size() >= atLeast, qPrintable(QString::number(controls.size())));
    for (QQuickItem* control : controls) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
      QVERIFY2(accessible, qPrintable(describe(control)));
      QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
               qPrintable(describe(control) + " has no accessible name"));
      // Qt 6.4 gives a wheel no role and takes none from QML: it is known by its name.
      const QAccessible::Role role = accessible->role();
      QVERIFY2(control->inherits("QQuickTumbler") ||
                   (role != QAccessible::NoRole && role != QAccessible::Client && role != QAccessible::Pane),
               qPrintable(describe(control) + " has no role of a control"));
      QVERIFY2(control->activeFocusOnTab(), qPrintable(describe(control) + " is out of the Tab chain"));
    }
    const QList<QQuickItem*> round = tabRound(controls.first());
    for (QQuickItem* control : controls)
      QVERIFY2(round.contains(control), qPrintable(describe(control) + " is not reached by Tab"));
    // A list makes its next rows as Tab reaches them; nothing else takes the focus.
    for (QQuickItem* visited : round)
      QVERIFY2(visited->isVisible() && actsOnInput(visited),
               qPrintable(describe(visited) + " is reached by Tab but is hidden or no control"));
  }

  // Enter on a focused control opens its page; Escape closes the date sheet, then the page
  // under it, one at a time.
  void enterOpensAndEscapeCloses_data() {
    QTest::addColumn<QStringList>("path");  // controls pressed with Enter, from the main frame
    QTest::addColumn<QString>("sheetButton");  // pressed with Space on the last page, if any
    QTest::newRow("detail") << QStringList{"recordCard1"} << QString();
    QTest::newRow("entry form and date sheet") << QStringList{"addButton"} << "dateButton";
    QTest::newRow("settings and licences") << QStringList{"settingsButton", "settingEntry3"} << QString();
    QTest::newRow("insights") << QStringList{"insightsButton"} << QString();
  }

  void enterOpensAndEscapeCloses() {
    QFETCH(QStringList, path);
    QFETCH(QString, sheetButton);
    reach("list");
    if (QTest::currentTestFailed()) return;
    QQuickItem* stack = find(root(), "navigator");
    for (const QString& name : path) {
      QQuickItem* control = find(root(), name);
      QVERIFY(control);
      control->forceActiveFocus(Qt::TabFocusReason);
      QTest::keyClick(view_.get(), Qt::Key_Return);
      QTRY_VERIFY(!stack->property("busy").toBool());
    }
    QCOMPARE(stack->property("depth").toInt(), 1 + path.size());
    if (!sheetButton.isEmpty()) {
      find(root(), sheetButton)->forceActiveFocus(Qt::TabFocusReason);
      QTest::keyClick(view_.get(), Qt::Key_Space);
      QTRY_VERIFY(dateSheet()->property("opened").toBool());
      QTest::keyClick(view_.get(), Qt::Key_Escape);
      QTRY_VERIFY(!dateSheet()->property("visible").toBool());
      QCOMPARE(stack->property("depth").toInt(), 1 + path.size());
    }
    for (int depth = path.size(); depth >= 1; --depth) {
      QTest::keyClick(view_.get(), Qt::Key_Escape);
      QTRY_COMPARE(stack->property("depth").toInt(), depth);
      QTRY_VERIFY(!stack->property("busy").toBool());
    }
  }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
