// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own controls speak the application's language.
#include "translation/toolkit_localization.h"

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
};

QTEST_GUILESS_MAIN(ToolkitLocalizationTest)
#include "tst_toolkit_localization.moc"
