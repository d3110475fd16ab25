// SPDX-License-Identifier: GPL-3.0-or-later
// The insights page through the real scene in a window, with a fake backend: opened by its
// button in the app bar (tooltip and accessible name from the catalogue), the bests table and
// its view switch, the points once answered, the chart's best marks, a file named in the save
// dialog and written, with the export's report, back to the main frame, and an empty log.
#include "fake_backend.h"
#include "fakes.h"
#include "sample_swims.h"

#include <mirlo/translations/locale_settings.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlProperty>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace mirlo;

namespace {

const auto find = test::findNamedItem;
const auto text = test::itemText;

// The visible control of the type below root that shows text, as a person finds it.
QQuickItem* shown(QQuickItem* root, const char* type, const QString& text) {
  if (root->isVisible() && root->inherits(type) && test::itemText(root) == text) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = shown(child, type, text)) return found;
  return nullptr;
}

}  // namespace

class InsightsUiTest : public QObject {
  Q_OBJECT

  test::FakeBackend backend_;
  test::FakeTokens tokens_;
  std::unique_ptr<QQuickView> view_;
  QTemporaryDir home_;  // where the save dialog proposes the file

  QQuickItem* root() { return view_->rootObject(); }

private slots:
  void initTestCase() {
    test::useDeviceLanguage();
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    test::installSignedIn(backend_, tokens_);
    backend_.lists.automaticAnswer = QString::fromLatin1(test::seasonsListAnswer());
    backend_.points.automaticAnswer = R"({"response":523}|{"response":611})";
    view_ = test::showApp();
    QVERIFY(view_);
    QTRY_VERIFY(test::findItem(root(), "insightsButton"));
  }

  void buttonSaysWhereItLeads() {
    QQuickItem* button = find(root(), "insightsButton");
    const QString title = LocaleSettings::instance().currentTranslations()->insights_title();
    QCOMPARE(QQmlProperty::read(button, "ToolTip.text", qmlContext(button)).toString(), title);
    QCOMPARE(QQmlProperty::read(button, "Accessible.name", qmlContext(button)).toString(), title);
    // Beside the settings gear, on its left.
    QQuickItem* gear = find(root(), "settingsButton");
    QVERIFY(button->mapToScene({button->width(), 0}).x() <= gear->mapToScene({0, 0}).x());
  }

  void pageShowsBestsChartAndPace() {
    const qsizetype listsBefore = backend_.lists.replies.size();
    test::click(find(root(), "insightsButton"));
    QTRY_VERIFY(test::findItem(root(), "insightsPage"));
    QTRY_VERIFY(test::findItem(root(), "bestRow0"));
    // The push has slid the page into place.
    QQuickItem* page = find(root(), "insightsPage");
    QTRY_COMPARE(page->mapToScene({0, 0}).x(), 0.0);
    // The record service's list answer once more; no other request to it.
    QCOMPARE(backend_.lists.replies.size(), listsBefore + 1);
    // Races only: freestyle 100, 1500 and 50 fly, 200 IM; every event one request pair.
    QTRY_COMPARE(text(find(root(), "bestPoints0")), QStringLiteral("523/611"));
    QCOMPARE(text(find(root(), "bestTime0")), QStringLiteral("1'04\"98"));
    QCOMPARE(backend_.pointsCalls.size(), 4);
    QVERIFY(!test::findItem(root(), "bestRow4"));

    test::click(find(root(), "racesOnlySwitch"));
    QTRY_VERIFY(test::findItem(root(), "bestRow7"));  // practices and the other swim add events
    // The four events whose best is the same swim are not asked again.
    QCOMPARE(backend_.pointsCalls.size(), 4 + 4);

    // The chart opens on the newest swim's event (2024/03/09, 100 m freestyle): its bests
    // are marked.
    QQuickItem* chooser = find(root(), "eventChooser");
    QCOMPARE(chooser->property("currentText").toString(),
             LocaleSettings::instance().currentTranslations()->style_fr() + QStringLiteral(" 100m"));
    QQuickItem* marks = find(root(), "bestMarks");
    QTRY_COMPARE(marks->property("count").toInt(), 8);
    QCOMPARE(text(find(root(), "paceText")), QStringLiteral("1'04\"98"));
  }

  void exportOpensTheSaveDialogAndReports() {
    QObject* dialog = find(root(), "insightsPage")->findChild<QObject*>("saveDialog");
    QVERIFY(dialog);
    // The button is at the end of the page.
    auto* scroll = find(root(), "insightsScroll")->property("contentItem").value<QQuickItem*>();
    scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
    QQuickItem* button = find(root(), "exportButton");
    QTRY_VERIFY(button->mapToScene({0, button->height()}).y() <= view_->height());
    test::click(button);
    QTRY_VERIFY(dialog->property("visible").toBool());
    const QString suggested = dialog->property("selectedFile").toUrl().toLocalFile();
    QVERIFY2(suggested.startsWith(QDir::homePath() + "/") && suggested.endsWith("/mirlo-swims.csv"),
             qPrintable(suggested));
    QVERIFY(dialog->property("currentFolder").toUrl().toLocalFile().startsWith(QDir::homePath()));
    // The person names the file in the dialog's field and presses its save button: the file
    // holds every swim and the page says so.
    QQuickItem* name = shown(view_->contentItem(), "QQuickTextInput", QStringLiteral("mirlo-swims.csv"));
    QVERIFY(name);
    test::click(name);
    QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
    for (const char key : QByteArray("season.csv")) QTest::keyClick(view_.get(), key);
    QQuickItem* save = shown(view_->contentItem(), "QQuickAbstractButton", dialog->property("acceptLabel").toString());
    QVERIFY(save);
    test::click(save);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    const Translations& texts = *LocaleSettings::instance().currentTranslations();
    QTRY_COMPARE(text(find(root(), "exportStatus")), texts.insights_export_done());
    QFile written(QDir::home().filePath(QStringLiteral("season.csv")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    QVERIFY(csv.startsWith("\xEF\xBB\xBF" "date,kind,stroke,distance,final time (s),final time,split 1 (s),"));
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    const qsizetype swims = QJsonDocument::fromJson(test::seasonsListAnswer())["data"].toArray().size();
    QCOMPARE(lines.size(), 1 + swims);
    // The newest race, in the page's language.
    const QString newest = QStringLiteral("2024-03-09,%1,%2,100,64.98,").arg(texts.type_race(), texts.style_fr());
    QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QByteArray& line) { return line.startsWith(newest.toUtf8()); }),
             csv.constData());
  }

  void backArrowClosesThePage() {
    QQuickItem* back = find(root(), "closePageButton");
    QVERIFY(back);
    test::click(back);
    QTRY_VERIFY(!test::findItem(root(), "insightsPage"));
    QVERIFY(find(root(), "mainFrame"));
  }

  void emptyLogSaysSo() {
    backend_.lists.automaticAnswer = R"({"data":[]})";
    test::click(find(root(), "insightsButton"));
    QTRY_VERIFY(test::findItem(root(), "insightsEmpty") && find(root(), "insightsEmpty")->isVisible());
    QCOMPARE(text(find(root(), "insightsEmpty")), LocaleSettings::instance().currentTranslations()->insights_empty());
    QVERIFY(!find(root(), "insightsScroll")->isVisible());
  }
};

QTEST_MAIN(InsightsUiTest)
#include "tst_insights_ui.moc"
