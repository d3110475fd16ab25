// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide settings select from the locale the process was started with; the test is
// run once per locale, with the expected choice in MIRLO_EXPECTED_LOCALE.
#include <mirlo/translations/locale_settings.h>
#include <mirlo/translations/translation_provider.h>

#include <QtTest/QTest>

class SystemLocaleTest : public QObject {
  Q_OBJECT

private slots:
  void selectsTheStartingLocale() {
    const QString expected = qEnvironmentVariable("MIRLO_EXPECTED_LOCALE");
    QVERIFY2(!expected.isEmpty(), "MIRLO_EXPECTED_LOCALE is not set");
    mirlo::LocaleSettings& settings = mirlo::LocaleSettings::instance();
    QCOMPARE(&settings, &mirlo::LocaleSettings::instance());
    QCOMPARE(settings.useDeviceLocale().languageCode(), expected);
    const mirlo::TranslationProvider provider;
    QCOMPARE(provider.localeName(), expected);
  }
};

QTEST_GUILESS_MAIN(SystemLocaleTest)
#include "test_system_locale.moc"
