// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the locale, following the operating system, and publishing to the screens.
#include "fake_preferred_locales_source.h"

#include <mirlo/translations/locale_settings.h>
#include <mirlo/translations/translation_provider.h>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using mirlo::AppLocale;
using mirlo::LocaleSettings;
using mirlo::TranslationProvider;

namespace QTest {
// Lets a failed QCOMPARE show the two locales by their language codes.
template <>
char* toString(const AppLocale& locale) {
  // A copy on the heap, as Qt Test releases it with delete[] after printing.
  return qstrdup(locale.languageCode().toLatin1().constData());
}
}  // namespace QTest

namespace {

// Settings whose operating system prefers preferred; the returned source sends reports.
std::pair<std::unique_ptr<LocaleSettings>, FakePreferredLocalesSource*> makeSettings(
    const QStringList& preferred) {
  auto source = std::make_unique<FakePreferredLocalesSource>(preferred);
  // Taken before the move, which leaves source empty. The settings own the object from then on, so
  // the handle may be used only while they live.
  FakePreferredLocalesSource* handle = source.get();
  return {std::make_unique<LocaleSettings>(std::move(source)), handle};
}

}  // namespace

// The fake source holds the system's list, the settings choose a locale from it, and the provider
// tells the screens. A report takes effect only once useDeviceLocale() has been called and while a
// provider exists. No test runs the event loop between a report and its checks, so a change has to
// be complete when report() returns. Each provider is declared after its settings and so is
// destroyed before them.
class LocaleSettingsTest : public QObject {
  Q_OBJECT

private slots:
  void beforeAnySelectionSpeaksEnglish() {
    // The system prefers Japanese, yet English must stay current: making the settings selects
    // nothing by itself.
    auto [settings, source] = makeSettings({u"ja-JP"_qs});
    QCOMPARE(settings->currentLocale(), AppLocale::en);
    QCOMPARE(settings->currentTranslations(), settings->translations(AppLocale::en));
    QCOMPARE(settings->currentTranslations()->coming_1(), u"Release on September"_qs);
    QVERIFY(!settings->followsDevice());
  }

  void buildsEachCatalogueOnce() {
    auto [settings, source] = makeSettings({});
    for (const AppLocale locale : AppLocale::values) {
      QVERIFY(settings->translations(locale));
      QCOMPARE(settings->translations(locale)->locale(), locale);
      // Compares pointers: the second call must give the same object. Publishing tells catalogues
      // apart by address, so a fresh object on each call would count as a change.
      QCOMPARE(settings->translations(locale), settings->translations(locale));
    }
    // The cast gives null for another class, so this checks the type of the catalogue and not just
    // the locale it states.
    QVERIFY(qobject_cast<mirlo::StringsJa*>(settings->translations(AppLocale::ja)));
  }

  void selectsFromTheDevice_data() {
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<AppLocale>("expected");
    QTest::newRow("ja") << QStringList{"ja"} << AppLocale::ja;
    QTest::newRow("ja-JP") << QStringList{"ja-JP", "en-US"} << AppLocale::ja;
    QTest::newRow("es-ES") << QStringList{"es-ES"} << AppLocale::es;
    QTest::newRow("es-MX") << QStringList{"es-MX"} << AppLocale::es;
    QTest::newRow("es-419") << QStringList{"es-419"} << AppLocale::es;
    QTest::newRow("en-GB") << QStringList{"en-GB"} << AppLocale::en;
    // Only the first entry counts: French is not supported, so the result is English although
    // Japanese comes second.
    QTest::newRow("fr-FR then ja") << QStringList{"fr-FR", "ja"} << AppLocale::en;
    QTest::newRow("zh-Hans-CN") << QStringList{"zh-Hans-CN"} << AppLocale::en;
    QTest::newRow("pt-BR") << QStringList{"pt-BR"} << AppLocale::en;
    QTest::newRow("nothing reported") << QStringList{} << AppLocale::en;
  }

  void selectsFromTheDevice() {
    QFETCH(QStringList, preferred);
    QFETCH(AppLocale, expected);
    auto [settings, source] = makeSettings(preferred);
    QCOMPARE(settings->useDeviceLocale(), expected);
    QCOMPARE(settings->currentLocale(), expected);
    QCOMPARE(settings->currentTranslations()->locale(), expected);
    // Following is on even for rows that fell back to English, so a later report can still change
    // the locale.
    QVERIFY(settings->followsDevice());
  }

  void providerPublishesTheCurrentCatalogue() {
    auto [settings, source] = makeSettings({u"ja-JP"_qs});
    settings->useDeviceLocale();
    // Made after the selection, so it has to pick up Japanese at its making; no signal comes to
    // tell it.
    const TranslationProvider provider(*settings);
    QCOMPARE(provider.translations(), settings->translations(AppLocale::ja));
    QCOMPARE(provider.locale(), AppLocale::ja);
    // Read by its name through the meta-object, the way QML reaches it.
    QCOMPARE(provider.property("localeName").toString(), u"ja"_qs);
  }

  // Each report of the operating system selects again; the screens hear of it only when the
  // catalogue changes.
  void followsReportedLocales() {
    auto [settings, source] = makeSettings({u"ja-JP"_qs});
    settings->useDeviceLocale();
    TranslationProvider provider(*settings);
    QSignalSpy changes(&provider, &TranslationProvider::translationsChanged);

    // The region is ignored and the second entry is not looked at: Spanish, one change.
    source->report({u"es-MX"_qs, u"ja"_qs});
    QCOMPARE(settings->currentLocale(), AppLocale::es);
    QCOMPARE(provider.translations(), settings->translations(AppLocale::es));
    QCOMPARE(changes.count(), 1);

    source->report({u"es-419"_qs});  // another Spanish: the same catalogue
    QCOMPARE(changes.count(), 1);

    source->report({u"ja_JP"_qs});
    QCOMPARE(provider.locale(), AppLocale::ja);
    QCOMPARE(changes.count(), 2);

    source->report({});  // an empty list selects English even after Japanese
    QCOMPARE(settings->currentLocale(), AppLocale::en);
    QCOMPARE(provider.locale(), AppLocale::en);
    QCOMPARE(changes.count(), 3);

    source->report({u"es"_qs});
    // The report before it went from English to Spanish, the fourth change, and this one goes back
    // to English, the fifth.
    source->report({u"es-mx"_qs});  // does not parse: English
    QCOMPARE(provider.locale(), AppLocale::en);
    QCOMPARE(changes.count(), 5);
  }

  void ignoresReportsUntilFollowing() {
    auto [settings, source] = makeSettings({u"es"_qs});
    // A provider is present, so the only thing that keeps the report out is that useDeviceLocale()
    // was not called.
    TranslationProvider provider(*settings);
    QSignalSpy changes(&provider, &TranslationProvider::translationsChanged);
    source->report({u"ja"_qs});
    QCOMPARE(settings->currentLocale(), AppLocale::en);
    QCOMPARE(changes.count(), 0);
  }

  void reportsStopWithTheProvider() {
    auto [settings, source] = makeSettings({u"ja"_qs});
    settings->useDeviceLocale();
    { TranslationProvider provider(*settings); }
    // No provider exists now, so this report is lost: the locale stays Japanese, and the next
    // provider starts with Japanese too.
    source->report({u"es"_qs});
    QCOMPARE(settings->currentLocale(), AppLocale::ja);

    // A provider made later takes over, with the locale current at its making.
    TranslationProvider provider(*settings);
    QCOMPARE(provider.locale(), AppLocale::ja);
    // useDeviceLocale() is not called again: following outlasted the first provider, and the new
    // one is enough for reports to work.
    source->report({u"es"_qs});
    QCOMPARE(provider.locale(), AppLocale::es);
  }

  void republishingTheSameCatalogueNotifiesNobody() {
    auto [settings, source] = makeSettings({});
    // A second Spanish catalogue besides the one the settings keep. It is declared before the
    // provider so that it outlives the provider that publishes it.
    const std::unique_ptr<mirlo::Translations> otherSpanish = AppLocale::es.build();
    TranslationProvider provider(*settings);
    QSignalSpy changes(&provider, &TranslationProvider::translationsChanged);
    // Nothing was selected, so the provider already holds this very English object.
    provider.publish(settings->translations(AppLocale::en));
    QCOMPARE(changes.count(), 0);
    provider.publish(settings->translations(AppLocale::es));
    QCOMPARE(changes.count(), 1);
    // A different object of the same language is a different catalogue.
    provider.publish(otherSpanish.get());
    // The count rises from 1 to 2 although both catalogues are Spanish, since the object is
    // compared and not its language.
    QCOMPARE(changes.count(), 2);
  }

  // A screen bound through the provider renders again in the new language; a text it read
  // once from the current catalogue keeps its language.
  void qmlBindingsFollowAndReadOnceTextsStay() {
    auto [settings, source] = makeSettings({u"ja-JP"_qs});
    settings->useDeviceLocale();
    TranslationProvider provider(*settings);
    // Registration leaves ownership in C++, so both objects must outlive the engine; they are
    // declared before it for that reason.
    qmlRegisterSingletonInstance("MirloTranslationsTest", 1, 0, "Provider", &provider);
    qmlRegisterSingletonInstance("MirloTranslationsTest", 1, 0, "Settings", settings.get());

    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The properties with an expression are bindings and are worked out again when the provider
    // notifies. readOnce gets a plain assignment on completion, which leaves no binding behind.
    // get() returns a text for a plain key, a function to call for a key with a parameter, and
    // undefined for an unknown key.
    component.setData(R"(
      import QtQml
      import MirloTranslationsTest
      QtObject {
        property string bound: Provider.translations.coming_1
        property string boundLanguage: Provider.localeName
        property string greeting: Provider.translations.top_greeting("Aki")
        property string greetingByLookup: Provider.translations.get("top_greeting")("Aki")
        property string looked: Provider.translations.get("top_msg_own")
        property bool unknownIsUndefined: Provider.translations.get("no_such_key") === undefined
        property string readOnce
        Component.onCompleted: readOnce = Settings.currentTranslations().coming_1
      }
    )", QUrl(u"qrc:/test.qml"_qs));
    // The caller owns the created object. Declared last, it is destroyed before the component and
    // the engine it depends on.
    const std::unique_ptr<QObject> screen(component.create());
    QVERIFY2(screen, qPrintable(component.errorString()));

    QCOMPARE(screen->property("bound").toString(), u"9月に登場予定！"_qs);
    QCOMPARE(screen->property("boundLanguage").toString(), u"ja"_qs);
    QCOMPARE(screen->property("greeting").toString(), u"こんにちは、Aki さん！"_qs);
    QCOMPARE(screen->property("greetingByLookup").toString(), u"こんにちは、Aki さん！"_qs);
    QCOMPARE(screen->property("looked").toString(), u"あなたの記録"_qs);
    QVERIFY(screen->property("unknownIsUndefined").toBool());
    // The completion handler has already run when create() returns, so the text is there without
    // waiting.
    QCOMPARE(screen->property("readOnce").toString(), u"9月に登場予定！"_qs);

    source->report({u"es-ES"_qs});

    // The bindings were evaluated again during the report itself.
    QCOMPARE(screen->property("bound").toString(), u"Lanzamiento en Septiembre"_qs);
    QCOMPARE(screen->property("boundLanguage").toString(), u"es"_qs);
    QCOMPARE(screen->property("greeting").toString(), u"¡Hola, Aki !"_qs);
    QCOMPARE(screen->property("greetingByLookup").toString(), u"¡Hola, Aki !"_qs);
    // Still Japanese while the bound texts are Spanish. A screen that needs to follow the language
    // has to bind through the provider.
    QCOMPARE(screen->property("readOnce").toString(), u"9月に登場予定！"_qs);
  }
};

// QtObject draws nothing, so even the QML test runs without a GUI application.
QTEST_GUILESS_MAIN(LocaleSettingsTest)
#include "test_locale_settings.moc"
