// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one screen of the real scene in a window and saves a picture of it, for a developer
// to look at: mirlo_screens <screen> light|dark <file.png>, the screens as listed in kScreens
// ("loading" and "toast" show the overlay over the main frame; "race", "practice", "other" the
// tabs of the swim log, "empty" an empty tab, "error" a failed load, "card1500" the card of a
// 1500 m swim, "detail" a swim with its points, "waiting" one whose points are not in yet and
// "laps1500" the lap table of a 1500 m swim scrolled to its end; "entry" the empty entry form,
// "entrydate" its date sheet, "entrydatedrag", "entrydateflick" and "entrydatenotches" the sheet
// after the day wheel was dragged up 150 px, flicked up 150 px and turned by three notches of
// the mouse wheel, "entry1500" a 1500 m lap grid scrolled half way, "entrymessages" the field
// marks after an add with empty fields, "entryloading" the mask of a submit,
// "entrysuccess" and "entryerror" the toasts after it, on a clock that the program moves;
// "entryimport" the import page over the form with the practice's third interval and its
// missed turn chosen, "entryimporterror" the page of a yards pool's file, "entryimported" the
// form filled from that interval as recorded (75 m, which the form lacks); "insights" the insights page over two seasons of swims, "insightspace" the same on the 1500 m
// race, scrolled to its pace and lap evenness).
// The language is the system's (LANGUAGE/LANG). The sign-in state, the stored consent and the
// record and points services are stand-ins, so that every screen can be reached without the
// identity platform.
#include "records/backend.h"
#include "fake_backend.h"
#include "fakes.h"
#include "sample_swims.h"

#include "shell/overlay_host.h"
#include "platform/platform_services.h"
#include "theme/theme.h"

#include <mirlo/clock.h>
#include <mirlo/translations/locale_settings.h>
#include <mirlo/testing/test_path.h>

#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include <cstdio>

using namespace mirlo;

namespace {

const QStringList kScreens{"consent", "signin", "personal", "team", "loading", "toast", "race", "practice",
                           "other", "empty", "error", "card1500", "detail", "waiting", "laps1500",
                           "entry", "entrydate", "entrydatedrag", "entrydateflick", "entrydatenotches",
                           "entry1500", "entrymessages", "entryloading", "entrysuccess", "entryerror",
                           "entryimport", "entryimporterror", "entryimported", "insights", "insightspace"};

// What the record and points services answer for screen.
void answerFor(const QString& screen, test::FakeBackend& backend) {
  backend.lists.automaticAnswer = QString::fromLatin1(
      screen.startsWith("insights") ? test::seasonsListAnswer() : test::sampleListAnswer());
  if (screen == "empty")
    backend.lists.automaticAnswer = QStringLiteral(R"({"data":[["2023/09/05","02","01",100,[31.05,65.57],"r"]]})");
  backend.lists.automaticFailure = screen == "error";
  if (screen != "waiting") backend.points.automaticAnswer = QStringLiteral(R"({"response":523}|{"response":611})");
  backend.adds.automaticAnswer = QLatin1String(screen == "entryerror" ? "Refused" : "Success");
}

void typeInto(QQuickItem* root, const QString& field, const QString& text) {
  QQuickItem* item = test::findItem(root, field);
  test::click(item);
  for (QChar c : text) QTest::keyClick(item->window(), c.toLatin1());
}

// Opens the import page over the entry form through its file dialog, as a person does: the
// dialog's path field (Ctrl+L) takes the file's path.
void showImport(QQuickItem* root, const QString& screen) {
  // The dialog's shortcut needs the window to have the keyboard, which no window manager gives.
  root->window()->requestActivate();
  if (!QTest::qWaitForWindowActive(root->window())) std::fprintf(stderr, "the window has no keyboard\n");
  test::click(test::findItem(root, "importButton"));
  QTest::qWait(700);
  test::openInFileDialog(root->window(), (mirlo::testing::testPath("MIRLO_FIT_FIXTURES") + QStringLiteral("/")) +
                                            (screen == "entryimporterror" ? "yards_25_2x100_breast.fit"
                                                                          : "practice_25m_8x100_missed_turn.fit"));
  QTest::qWait(700);
  if (screen == "entryimporterror") return;
  test::click(test::findItem(root, "intervalRow2"));
  QTest::qWait(100);
  test::click(test::findItem(root, "lengthRow1"));
  if (screen == "entryimported") {
    test::click(test::findItem(root, "useSwimButton"));
    QTest::qWait(700);
  }
}

// Opens the entry form and brings it to the screen's state.
void showEntry(QQuickItem* root, const QString& screen, ManualClock& clock) {
  test::click(test::findItem(root, "addButton"));
  QTest::qWait(700);
  QObject* form = test::findItem(root, "dataAddPart")->findChild<QObject*>("dataAddPartState");
  if (screen.startsWith("entrydate")) {
    test::click(test::findItem(root, "dateButton"));
    QTest::qWait(700);
    QQuickItem* wheel = test::findItem(root->window()->contentItem(), "dayWheel");
    const QPoint middle = wheel->mapToScene(QPointF(wheel->width() / 2, wheel->height() / 2)).toPoint();
    if (screen == "entrydatedrag") test::drag(root->window(), middle, QPoint(0, -150), 25, 16, 100);
    if (screen == "entrydateflick") test::drag(root->window(), middle, QPoint(0, -150), 10, 5, 1);
    if (screen == "entrydatenotches")
      for (int notch = 0; notch < 3; ++notch) test::turnMouseWheel(root->window(), middle, -120);
    if (!QTest::qWaitFor([wheel] { return !wheel->property("moving").toBool(); }, 10000))
      std::fprintf(stderr, "the day wheel is still turning\n");
    QTest::qWait(1000);  // the last row's turn
  }
  if (screen == "entry1500") {
    form->setProperty("distance", "1500m");
    QTest::qWait(100);
    for (const char* field : {"lapField0_0", "lapField0_1", "lapField0_2", "lapField1_1"})
      typeInto(root, field, "29");
    QQuickItem* grid = test::findItem(root, "lapGrid");
    grid->setProperty("contentY", (grid->property("contentHeight").toReal() - grid->height()) / 2);
  }
  if (screen == "entrymessages") {
    form->setProperty("distance", "100m");
    QTest::qWait(100);
    typeInto(root, "lapField0_1", "31");
    test::click(test::findItem(root, "addRecordButton"));
  }
  if (screen == "entryloading" || screen == "entrysuccess" || screen == "entryerror") {
    typeInto(root, "lapField0_0", "0");
    typeInto(root, "lapField0_1", "31");
    typeInto(root, "lapField0_2", "5");
    test::click(test::findItem(root, "addRecordButton"));
  }
  if (screen == "entrysuccess") clock.advance(std::chrono::seconds(7));
  if (screen == "entryerror") clock.advance(std::chrono::seconds(9));
  if (screen.startsWith("entryimport")) showImport(root, screen);
}

// Opens the detail page of the race tab's card at index, scrolled to the top of the list.
void openCard(QQuickItem* root, int index) {
  QQuickItem* list = test::findItem(root, "raceListView");
  QTest::qWaitFor([&] { return list->isVisible(); }, 5000);
  QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1));  // ListView.Beginning
  QTest::qWait(300);
  test::click(test::findItem(list, "recordCard" + QString::number(index)));
  QTest::qWait(500);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4 || !kScreens.contains(args[1]) || (args[2] != "light" && args[2] != "dark")) {
    std::fprintf(stderr, "usage: mirlo_screens %s light|dark <file.png>\n", qPrintable(kScreens.join('|')));
    return 2;
  }
  const QString screen = args[1];
  auto store = std::make_unique<test::FakeKeyValueStore>();
  if (screen != "consent") store->values.insert("consent", true);
  PlatformServices::setKeyValueStore(std::move(store));
  const bool signedIn = screen != "consent" && screen != "signin";
  Theme::instance().setDark(args[2] == "dark");
  LocaleSettings::instance().useDeviceLocale();
  // The entry form's day and waits.
  ManualClock clock(QDateTime(QDate(2023, 9, 5), QTime(12, 0), Qt::UTC));
  ScopedClock installed(clock);
  test::FakeBackend backend;
  answerFor(screen, backend);
  Backend::setInstance(&backend);
  test::FakeTokens tokens;
  tokens.requests.automaticAnswer = QStringLiteral("token");
  test::StandInIdentity::attach(signedIn, tokens.source());

  // The card of 30 splits is taller than the usual window.
  auto view = test::showApp(screen == "card1500" ? QSize(1280, 960) : QSize(1280, 720));
  if (!view) return 1;
  QTest::qWait(300);
  QQuickItem* root = view->rootObject();
  if (screen == "team") test::click(test::findItem(root, "bottomItem1"));
  if (screen == "practice") test::click(test::findItem(root, "kindTab1"));
  if (screen == "other" || screen == "empty") test::click(test::findItem(root, "kindTab2"));
  if (screen == "detail" || screen == "waiting") openCard(root, 1);
  if (screen == "laps1500") {
    openCard(root, 0);
    auto* scroll = test::findItem(root, "detailScroll")->property("contentItem").value<QQuickItem*>();
    scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
  }
  if (screen.startsWith("entry")) showEntry(root, screen, clock);
  if (screen.startsWith("insights")) {
    test::click(test::findItem(root, "insightsButton"));
    QTest::qWait(700);
  }
  if (screen == "insightspace") {
    // The 1500 m race: thirty laps.
    QObject* insights = test::findItem(root, "insightsPage")->findChild<QObject*>("insightsState");
    const QStringList events = insights->property("eventNames").toStringList();
    insights->setProperty("eventIndex", events.indexOf(QRegularExpression(QStringLiteral(".* 1500m"))));
    QTest::qWait(300);
    auto* scroll = test::findItem(root, "insightsScroll")->property("contentItem").value<QQuickItem*>();
    scroll->setProperty("contentY", test::findItem(root, "paceSection")->y());
  }
  if (screen == "loading") OverlayHost::instance().showLoading();
  if (screen == "toast")
    OverlayHost::instance().showSuccess(LocaleSettings::instance().currentTranslations()->add_success());
  QTest::qWait(700);  // the colour change and the page transitions settle
  if (!view->grabWindow().save(args[3])) return 1;
  return 0;
}
