// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the sign-in, settings and licence pages in every language, light and dark, for a
// developer to look at:  sign_in_screens OUTPUT_FOLDER  (run under a real display: xcb).
#include "sign_in_stack.h"

#include "fakes.h"
#include "platform/module_registration.h"
#include "theme/theme.h"
#include "translation/translation_root.h"

#include <mirlo/translations/locale_settings.h>

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include <cstdio>

using namespace mirlo;

namespace {

// Returns false when the grab or the write fails; save() picks the image format from the file's
// extension, here .png. The wait also lets a page opened by a click settle before main() clicks on
// it.
bool shoot(QQuickView& view, const QString& file) {
  QTest::qWait(300);  // ripples and page transitions come to rest
  return view.grabWindow().save(file);
}

}  // namespace

// Makes eight pictures per language: for light and for dark, one of the sign-in page and three of
// the settings run. Exits with 2 without a folder, and at once with 1 when a page does not load or
// its window is not exposed. A picture that cannot be saved is only counted, so the rest are still
// made and the exit code is 1 at the end.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: sign_in_screens OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  test::SeeUserRecorder recorder;
  int failures = 0;
  for (const AppLocale locale : AppLocale::values) {
    TranslationRoot::provider().publish(LocaleSettings::instance().translations(locale));
    for (const bool dark : {false, true}) {
      Theme::instance().setDark(dark);
      const QString suffix = QStringLiteral("%1-%2.png").arg(locale.languageCode(), dark ? "dark" : "light");
      for (const char* page : {"SignIn", "Setting"}) {
        QQuickView view;
        registerMirloModule(view.engine());
        // Initial properties are applied while the root object is created, so they must be set
        // before setSource().
        view.setInitialProperties({{"recorder", QVariant::fromValue<QObject*>(&recorder)}});
        view.setSource(QUrl(QStringLiteral("qrc:/test/pages/%1Harness.qml").arg(page)));
        if (!view.rootObject()) return 1;
        view.resize(800, 600);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view)) return 1;
        const QString name = QString::fromLatin1(page).toLower();
        failures += !shoot(view, out.filePath(name + "-" + suffix));
        // Each click starts from the page the one before it opened, so the order of these steps
        // matters.
        if (QLatin1String(page) == QLatin1String("Setting")) {
          test::click(test::findItem(view.rootObject(), QStringLiteral("settingEntry3")));
          failures += !shoot(view, out.filePath("licenses-" + suffix));
          test::click(test::findItem(view.rootObject(), QStringLiteral("license0")));
          failures += !shoot(view, out.filePath("license-text-" + suffix));
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
