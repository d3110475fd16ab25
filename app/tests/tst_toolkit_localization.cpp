// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own controls speak the application's language, in the font Windows uses for it.
#include "translation/toolkit_localization.h"
#include "translation/ui_font.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QtTest>

using namespace mirlo;

class ToolkitLocalizationTest : public QObject {
  Q_OBJECT

private slots:
  void followsTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("cancel");  // the toolkit's own "Cancel" button text
    QTest::newRow("ja") << "ja" << QString::fromUtf8("キャンセル");
    QTest::newRow("es") << "es" << "Cancelar";
    QTest::newRow("en") << "en" << "Cancel";
  }

  void followsTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, cancel);
    QVERIFY(ToolkitLocalization::instance().apply(QLocale(locale), nullptr));
    QCOMPARE(QLocale().name().left(2), locale);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
  }

  void windowsUiFont_data() {
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QString>("systemFamily");
    QTest::addColumn<QStringList>("families");
    const QStringList japanese{"Yu Gothic UI", "Meiryo UI", "MS UI Gothic"};
    QTest::newRow("English on Windows 10") << QLocale::English << "Segoe UI" << QStringList{"Segoe UI", "Tahoma"};
    QTest::newRow("Spanish on Windows XP") << QLocale::Spanish << "Tahoma" << QStringList{"Tahoma", "Segoe UI"};
    QTest::newRow("Japanese") << QLocale::Japanese << "Segoe UI" << japanese + QStringList{"Segoe UI", "Tahoma"};
    // A Japanese Windows names its Japanese UI font as the system's: asked for once, in its place.
    QTest::newRow("Japanese on a Japanese Windows")
        << QLocale::Japanese << "Yu Gothic UI" << japanese + QStringList{"Segoe UI", "Tahoma"};
    QTest::newRow("no system font") << QLocale::English << "" << QStringList{"Segoe UI", "Tahoma"};
  }

  void windowsUiFont() {
    QFETCH(QLocale::Language, language);
    QFETCH(QString, systemFamily);
    QFETCH(QStringList, families);
    QCOMPARE(windowsUiFontFamilies(language, systemFamily), families);
  }
};

QTEST_GUILESS_MAIN(ToolkitLocalizationTest)
#include "tst_toolkit_localization.moc"
