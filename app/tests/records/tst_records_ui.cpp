// SPDX-License-Identifier: GPL-3.0-or-later
// The personal page, a card and the detail page through the real scene in a window, with a fake
// backend and identity platform: the tabs with their cards in order, pull-to-refresh, the error
// display's retry, opening a swim, its points, layout and laps, and delete closing the page.
#include "fake_backend.h"
#include "fakes.h"
#include "sample_swims.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace mirlo;

namespace {

const auto find = test::findNamedItem;
const auto text = test::itemText;

// The dates of the cards a list has made, top to bottom.
QStringList cardDates(QQuickItem* list) {
  QStringList dates;
  for (int i = 0; QQuickItem* card = test::findItem(list, "recordCard" + QString::number(i)); ++i)
    dates << text(test::findItem(card, "cardDate"));
  return dates;
}

// Tall enough for the first three race cards, the 1500 m one with its 30 splits among them.
std::unique_ptr<QQuickView> showApp() { return test::showApp(QSize(1280, 1150)); }

void pullDown(QQuickItem* list) {
  QWindow* window = list->window();
  const QPoint start = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
  for (int step = 1; step <= 20; ++step) {
    QMouseEvent move(QEvent::MouseMove, start + QPoint(0, step * 10), window->mapToGlobal(start + QPoint(0, step * 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QTest::qWait(16);
  }
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 200));
}

}  // namespace

class RecordsUiTest : public QObject {
  Q_OBJECT

  test::FakeBackend backend_;
  test::FakeTokens tokens_;
  std::unique_ptr<QQuickView> view_;

  QQuickItem* root() { return view_->rootObject(); }

  // The lists are shown and the tab bar has laid its tabs out.
  void waitForLists() {
    QTRY_VERIFY(find(root(), "raceList") && find(root(), "raceList")->isVisible());
    QQuickItem* tab = find(root(), "kindTab1");
    QTRY_VERIFY(tab->width() > 0 && qFuzzyCompare(tab->x(), tab->width()));
  }

private slots:
  void initTestCase() {
    test::installSignedIn(backend_, tokens_);
  }

  void init() {
    backend_.lists.automaticFailure = false;
    backend_.lists.automaticAnswer = QString::fromLatin1(test::sampleListAnswer());
    backend_.points.automaticAnswer = R"({"response":523}|{"response":611})";
    backend_.deletes.automaticAnswer = "Success";
    view_ = showApp();
    QVERIFY(view_);
  }

  void cleanup() { view_.reset(); }

  void tabsListTheirSwimsNewestFirst() {
    waitForLists();
    QTRY_COMPARE(cardDates(find(root(), "raceList")), (QStringList{"2023/10/01", "2023/09/05", "2022/12/31"}));
    // The 1500 m race: its final time, and all 30 splits under each other.
    QQuickItem* first = find(find(root(), "raceList"), "recordCard0");
    const QList<QQuickItem*> splits = find(first, "cardSplits")->childItems();
    QStringList splitTexts;
    for (QQuickItem* split : splits)
      if (!text(split).isEmpty()) splitTexts << text(split);
    QCOMPARE(splitTexts.size(), 30);
    QCOMPARE(text(find(first, "cardFinalTime")), splitTexts.last());
  }

  void pullingDownReloads() {
    waitForLists();
    const int before = backend_.lists.replies.size();
    test::click(find(root(), "kindTab1"));
    QTRY_VERIFY(find(root(), "practiceList")->isVisible());
    QCOMPARE(cardDates(find(root(), "practiceList")), (QStringList{"2023/10/03", "2023/09/28", "2023/08/14"}));
    pullDown(find(root(), "practiceListView"));
    QTRY_COMPARE(backend_.lists.replies.size(), before + 1);
  }

  void aFailedLoadShowsTheErrorWithARetry() {
    backend_.lists.automaticFailure = true;
    view_ = showApp();
    QTRY_VERIFY(find(root(), "recordsError") && find(root(), "recordsError")->isVisible());
    const int before = backend_.lists.replies.size();
    backend_.lists.automaticFailure = false;
    test::click(find(root(), "retryButton"));
    QTRY_COMPARE(backend_.lists.replies.size(), before + 1);
    QTRY_VERIFY(find(root(), "raceList")->isVisible());
  }

  void openAndDeleteASwim() {
    waitForLists();
    QTRY_VERIFY(find(find(root(), "raceList"), "recordCard1"));
    test::click(find(find(root(), "raceList"), "recordCard1"));  // the 100 m freestyle race
    QTRY_VERIFY(find(root(), "detailPage"));
    QTRY_COMPARE(text(find(root(), "points")), QStringLiteral("523/611"));
    QCOMPARE(text(find(root(), "totalTime")), QStringLiteral("1'05\"57"));
    QCOMPARE(text(find(root(), "detailStyle")), QStringLiteral("Freestyle"));
    QCOMPARE(text(find(root(), "detailKind")), QStringLiteral("Race"));
    QVERIFY(find(root(), "lapRow1") && !test::findItem(root(), "lapRow2"));
    QCOMPARE(backend_.pointsCalls.last(), (QVariantList{"01", 100, 65.57}));

    QTRY_VERIFY(!find(root(), "navigator")->property("busy").toBool());
    // A gap of 20 between the date, stroke and kind and the lap table's title, measured once
    // the page has come in.
    QQuickItem* facts = find(root(), "detailFacts");
    const qreal factsEnd = facts->mapToScene(QPointF(0, facts->height())).y();
    QCOMPARE(find(root(), "lapTitle")->mapToScene(QPointF()).y() - factsEnd, 20.0);
    test::click(find(root(), "deleteButton"));
    QTRY_COMPARE(backend_.deleteCalls.size(), 1);
    QCOMPARE(backend_.deleteCalls.first(), (QStringList{"token", "race-100-free"}));
    QTRY_VERIFY(!test::findItem(root(), "detailPage"));
    QCOMPARE(tokens_.forcedRefreshes.last(), true);
  }
};

QTEST_MAIN(RecordsUiTest)
#include "tst_records_ui.moc"
