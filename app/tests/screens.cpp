// Shows one screen of the real scene in a window and saves a picture of it, for a developer
// to look at: mirlo_screens consent|signin|personal|team light|dark <file.png>
// The language is the system's (LANGUAGE/LANG). The sign-in state and the stored consent are
// stand-ins, so that every screen can be reached without the identity platform.
#include "fakes.h"

#include "current_user.h"
#include "platform_services.h"
#include "theme.h"

#include <mirlo/translations/locale_settings.h>

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include <cstdio>

using namespace mirlo;

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QStringList screens{"consent", "signin", "personal", "team"};
  if (args.size() != 4 || !screens.contains(args[1]) ||
      (args[2] != "light" && args[2] != "dark")) {
    std::fprintf(stderr, "usage: mirlo_screens consent|signin|personal|team light|dark <file.png>\n");
    return 2;
  }
  const QString screen = args[1];
  auto store = std::make_unique<test::FakeKeyValueStore>();
  if (screen != "consent") store->values.insert("consent", true);
  PlatformServices::setKeyValueStore(std::move(store));
  const bool signedIn = screen == "personal" || screen == "team";
  CurrentUser::setSource([signedIn] { return signedIn; });
  Theme::instance().setDark(args[2] == "dark");
  LocaleSettings::instance().useDeviceLocale();

  auto view = test::showApp();
  if (!view) return 1;
  QTest::qWait(300);
  if (screen == "team") test::click(test::findItem(view->rootObject(), "bottomItem1"));
  QTest::qWait(700);  // the colour change and the page transitions settle
  if (!view->grabWindow().save(args[3])) return 1;
  return 0;
}
