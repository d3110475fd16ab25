// Shows one screen of the real scene in a window and saves a picture of it, for a developer
// to look at: mirlo_screens <screen> light|dark <file.png>, the screens as listed in kScreens
// ("loading" and "toast" show the overlay over the main frame; "race", "practice", "other" the
// tabs of the swim log, "empty" an empty tab, "error" a failed load, "card1500" the card of a
// 1500 m swim, "detail" a swim with its points, "waiting" one whose points are not in yet and
// "laps1500" the lap table of a 1500 m swim scrolled to its end).
// The language is the system's (LANGUAGE/LANG). The sign-in state, the stored consent and the
// record and points services are stand-ins, so that every screen can be reached without the
// identity platform.
#include "backend.h"
#include "fake_backend.h"
#include "fakes.h"
#include "id_token.h"
#include "sample_swims.h"

#include "current_user.h"
#include "overlay_host.h"
#include "platform_services.h"
#include "theme.h"

#include <mirlo/translations/locale_settings.h>

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include <cstdio>

using namespace mirlo;

namespace {

const QStringList kScreens{"consent", "signin", "personal", "team", "loading", "toast", "race", "practice",
                           "other", "empty", "error", "card1500", "detail", "waiting", "laps1500"};

// What the record and points services answer for screen.
void answerFor(const QString& screen, test::FakeBackend& backend) {
  backend.lists.automaticAnswer = QString::fromLatin1(test::sampleListAnswer());
  if (screen == "empty")
    backend.lists.automaticAnswer = QStringLiteral(R"({"data":[["2023/09/05","02","01",100,[31.05,65.57],"r"]]})");
  backend.lists.automaticFailure = screen == "error";
  if (screen != "waiting") backend.points.automaticAnswer = QStringLiteral(R"({"response":523}|{"response":611})");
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
  CurrentUser::setSource([signedIn] { return signedIn; });
  Theme::instance().setDark(args[2] == "dark");
  LocaleSettings::instance().useDeviceLocale();
  test::FakeBackend backend;
  answerFor(screen, backend);
  Backend::setInstance(&backend);
  test::FakeTokens tokens;
  tokens.requests.automaticAnswer = QStringLiteral("token");
  setScreensIdTokenSource(tokens.source());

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
  if (screen == "loading") OverlayHost::instance().showLoading();
  if (screen == "toast")
    OverlayHost::instance().showSuccess(LocaleSettings::instance().currentTranslations()->add_success());
  QTest::qWait(700);  // the colour change and the page transitions settle
  if (!view->grabWindow().save(args[3])) return 1;
  return 0;
}
