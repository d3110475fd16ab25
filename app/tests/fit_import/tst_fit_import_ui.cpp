// SPDX-License-Identifier: GPL-3.0-or-later
// The import through the real scene in a window, with a fake backend on a clock the test moves:
// the entry form's import button opens the file dialog, a path typed into it (Ctrl+L, as its
// own shortcut has it) opens the import page; the practice's third interval chosen, its missed
// turn split, undone with Ctrl+Z and split again, "Use this swim" back on the form with its
// fields filled, and Add sends them. The same by keys alone. A file the import cannot take
// says why; an interval the form has no distance for says so on the form.
#include "fake_backend.h"
#include "fakes.h"
#include "shell/overlay_host.h"

#include <mirlo/clock.h>
#include <mirlo/translations/locale_settings.h>
#include <mirlo/testing/test_path.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>
#include <optional>

using namespace mirlo;
using namespace std::chrono_literals;

namespace {

const auto find = test::findNamedItem;
const auto text = test::itemText;

const QString kFixtures = mirlo::testing::testPath("MIRLO_FIT_FIXTURES");

const Translations& texts() { return *LocaleSettings::instance().currentTranslations(); }

QString field(int lap, int part) { return QStringLiteral("lapField%1_%2").arg(lap).arg(part); }

}  // namespace

class FitImportUiTest : public QObject {
  Q_OBJECT

  std::optional<ManualClock> clock_;
  std::unique_ptr<ScopedClock> installed_;
  test::FakeBackend backend_;
  test::FakeTokens tokens_;
  std::unique_ptr<QQuickView> view_;

  QQuickItem* root() { return view_->rootObject(); }
  QQuickItem* stack() { return find(root(), "navigator"); }
  QObject* dialog() { return find(root(), "dataAddPart")->findChild<QObject*>("importDialog"); }
  QObject* importState() { return find(root(), "fitImportPage")->findChild<QObject*>("fitImportState"); }
  QQuickItem* focused() { return view_->activeFocusItem(); }

  void waitForStack() { QTRY_VERIFY(!stack()->property("busy").toBool()); }

  void openThroughTheDialog(const QString& name) {
    QTRY_VERIFY(dialog()->property("visible").toBool());
    test::openInFileDialog(view_.get(), kFixtures + u'/' + name);
    QTRY_VERIFY(!dialog()->property("visible").toBool());
    QTRY_VERIFY(test::findItem(root(), "fitImportPage"));
    waitForStack();
    QTRY_VERIFY(!importState()->property("reading").toBool());
    QVERIFY(!find(root(), "fitReading")->isVisible());
  }

  void importWithTheButton(const QString& name) {
    test::click(find(root(), "importButton"));
    openThroughTheDialog(name);
  }

  // Tab until the control named has the keys; none of the controls is passed twice.
  void tabTo(const QString& name) {
    QList<QQuickItem*> passed;
    while (!(focused() && focused()->objectName() == name)) {
      QVERIFY2(!passed.contains(focused()), qPrintable(name + " is not reached by Tab"));
      passed << focused();
      QTest::keyClick(view_.get(), Qt::Key_Tab);
    }
  }

  int lengthCount() { return find(root(), "lengthList")->property("count").toInt(); }

  void compareLap(int lap, const QStringList& parts) {
    for (int part = 0; part < 3; ++part) QCOMPARE(text(find(root(), field(lap, part))), parts[part]);
  }

private slots:
  void initTestCase() { test::installSignedIn(backend_, tokens_); }

  void init() {
    clock_.emplace(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC));
    installed_ = std::make_unique<ScopedClock>(*clock_);
    tokens_.requests.automaticAnswer = "fresh";
    backend_.lists.automaticAnswer = R"({"data":[]})";
    backend_.adds.automaticAnswer = "Success";
    backend_.addCalls.clear();
    view_ = test::showApp();
    QVERIFY(view_);
    QTRY_VERIFY(test::findItem(root(), "addButton"));
    test::click(find(root(), "addButton"));
    QTRY_VERIFY(test::findItem(root(), "dataAddPart"));
    waitForStack();
  }

  void cleanup() {
    view_.reset();
    clock_->advance(1h);
    OverlayHost::instance().dismiss();
    installed_.reset();
    clock_.reset();
  }

  // The missed turn split, undone and split again; the form filled; Add sends it.
  void splitTheMissedTurnAndAdd() {
    importWithTheButton("practice_25m_8x100_missed_turn.fit");
    QVERIFY(find(root(), "chooseIntervalHint")->isVisible());
    QCOMPARE(text(find(root(), "pointsNote")), texts().fit_points_note());
    test::click(find(root(), "intervalRow2"));
    QTRY_COMPARE(lengthCount(), 3);
    QVERIFY(!find(root(), "chooseIntervalHint")->isVisible());
    QQuickItem* doubt = find(root(), "lengthDoubt1");
    QVERIFY(doubt->isVisible() && text(doubt).contains(texts().fit_doubt_slower()));
    QVERIFY(!find(root(), "splitButton")->isEnabled());
    test::click(find(root(), "lengthRow1"));
    test::click(find(root(), "splitButton"));
    QTRY_COMPARE(lengthCount(), 4);
    QVERIFY(!test::findItem(root(), "lengthDoubt1")->isVisible());
    QTest::keyClick(view_.get(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(lengthCount(), 3);
    test::click(find(root(), "splitButton"));
    QTRY_COMPARE(lengthCount(), 4);
    QVERIFY(text(find(root(), "splitsLine")).endsWith(u"41\"76  1'24\"92"));

    test::click(find(root(), "useSwimButton"));
    QTRY_VERIFY(!test::findItem(root(), "fitImportPage"));
    waitForStack();
    QCOMPARE(text(find(root(), "dateButton")), QStringLiteral("2024/05/14"));
    QCOMPARE(find(root(), "distanceChoice")->property("currentValue").toString(), QStringLiteral("100m"));
    compareLap(0, {"0", "41", "76"});
    compareLap(1, {"1", "24", "92"});
    QVERIFY(!find(root(), "strokeNote")->isVisible() && !find(root(), "distanceNote")->isVisible());

    test::click(find(root(), "addRecordButton"));
    clock_->advance(12s);
    QTRY_COMPARE(backend_.addCalls.size(), 1);
    QVERIFY2(backend_.addCalls.first().last().startsWith(
                 R"({"date":"2024/05/14","distance":"100m","lapTime":[["0","41","76"],["1","24","92"],["","",""],)"),
             qPrintable(backend_.addCalls.first().last()));
  }

  // The same road without the pointer: Enter on the import button, the dialog's keys, then Tab
  // to the interval and the length, Space to choose them, Space on Split, Enter on "Use".
  void byKeysAlone() {
    find(root(), "importButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view_.get(), Qt::Key_Return);
    openThroughTheDialog("practice_25m_8x100_missed_turn.fit");
    tabTo("intervalRow2");
    QTest::keyClick(view_.get(), Qt::Key_Space);
    QTRY_COMPARE(lengthCount(), 3);
    tabTo("lengthRow1");
    QTest::keyClick(view_.get(), Qt::Key_Space);
    tabTo("splitButton");
    QTest::keyClick(view_.get(), Qt::Key_Space);
    QTRY_COMPARE(lengthCount(), 4);
    tabTo("useSwimButton");
    QTest::keyClick(view_.get(), Qt::Key_Return);
    QTRY_VERIFY(!test::findItem(root(), "fitImportPage"));
    waitForStack();
    compareLap(1, {"1", "24", "92"});
  }

  // The 75 m the watch recorded is not a distance of the form: it keeps its own and says so
  // until the swimmer picks one.
  void aDistanceTheFormLacks() {
    importWithTheButton("practice_25m_8x100_missed_turn.fit");
    test::click(find(root(), "intervalRow2"));
    QTRY_COMPARE(lengthCount(), 3);
    test::click(find(root(), "useSwimButton"));
    QTRY_VERIFY(!test::findItem(root(), "fitImportPage"));
    waitForStack();
    QQuickItem* note = find(root(), "distanceNote");
    QVERIFY(note->isVisible());
    QCOMPARE(text(note), texts().fit_note_distance() + " (75 m)");
    QCOMPARE(find(root(), "distanceChoice")->property("currentValue").toString(), QStringLiteral("50m"));
    compareLap(0, {"1", "03", "39"});
    find(root(), "dataAddPart")->findChild<QObject*>("dataAddPartState")->setProperty("distance", "100m");
    QVERIFY(!note->isVisible());
  }

  void aFileTheImportCannotTake_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut short") << "truncated_practice.fit" << texts().fit_error_truncated();
    QTest::newRow("yards") << "yards_25_2x100_breast.fit" << texts().fit_error_yards();
  }

  void aFileTheImportCannotTake() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    importWithTheButton(file);
    QCOMPARE(text(find(root(), "fitProblemText")), message);
    QVERIFY(find(root(), "fitProblem")->isVisible());
    QVERIFY(!find(root(), "useSwimButton")->isVisible());
    test::click(find(find(root(), "fitImportPage"), "closePageButton"));
    QTRY_VERIFY(!test::findItem(root(), "fitImportPage"));
    QVERIFY(test::findItem(root(), "dataAddPart"));
  }
};

QTEST_MAIN(FitImportUiTest)
#include "tst_fit_import_ui.moc"
