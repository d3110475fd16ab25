// SPDX-License-Identifier: GPL-3.0-or-later
// Which supported locale a locale of the operating system selects.
#include <mirlo/translations/app_locale_utils.h>

#include <QtTest/QTest>

using mirlo::AppLocale;
using mirlo::AppLocaleUtils;
using mirlo::LocaleSubtags;

namespace QTest {
// QCOMPARE calls this to print both values when a comparison fails. Without it the message would
// name the expressions but not the two locales.
template <>
char* toString(const AppLocale& locale) {
  // Qt Test frees the result with delete[], so it has to come from qstrdup. The byte array is a
  // temporary that dies with this statement, so its data must be copied.
  return qstrdup(locale.languageCode().toLatin1().constData());
}
}  // namespace QTest

// The selection is tested in its steps: a tag to subtags, subtags to a supported locale, a
// reported list to a supported locale. Qt Test runs each function once per row of the function
// with the same name and the ending _data.
class LocaleMatchingTest : public QObject {
  Q_OBJECT

private slots:
  void parsesLanguageTags_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("region");
    const auto ok = [](const char* name, const char* tag, const char* language, const char* script,
                       const char* region) {
      QTest::newRow(name) << QString::fromUtf8(tag) << true << QString::fromUtf8(language)
                          << QString::fromUtf8(script) << QString::fromUtf8(region);
    };
    // The expected subtags stay empty, because the test returns before it fetches them.
    const auto bad = [](const char* name, const QString& tag) {
      QTest::newRow(name) << tag << false << QString() << QString() << QString();
    };
    ok("language", "ja", "ja", "", "");
    // The parser checks the form only: "und" passes here, and it is the matching below that turns
    // it into English.
    ok("three-letter language", "und", "und", "", "");
    ok("language-region", "ja-JP", "ja", "", "JP");
    ok("underscore separator", "es_MX", "es", "", "MX");
    ok("numeric region", "es-419", "es", "", "419");
    ok("script and region", "zh-Hant-TW", "zh", "Hant", "TW");
    // The script comes out as written, "hANT" and not "Hant", and one tag may mix both separators.
    ok("script in any case", "zh_hANT-TW", "zh", "hANT", "TW");
    ok("script only", "sr-Latn", "sr", "Latn", "");
    bad("empty", u""_qs);
    bad("upper-case language", u"JA"_qs);
    bad("one letter", u"e"_qs);
    bad("four-letter language", u"engl"_qs);
    // A wrong region spoils the whole tag; the parser does not fall back to a bare "en".
    bad("lower-case region", u"en-us"_qs);
    bad("region of one letter", u"en-U"_qs);
    // Digits make a region only in threes: "419" above passes, "12" does not.
    bad("two-digit region", u"en-12"_qs);
    bad("variant after region", u"en-US-posix"_qs);
    bad("extension", u"ja-JP-u-ca-japanese"_qs);
    bad("codeset", u"ja_JP.UTF-8"_qs);
    bad("trailing separator", u"en-"_qs);
    bad("doubled separator", u"en--US"_qs);
    bad("space separator", u"en US"_qs);
    // In Perl-like patterns a dollar sign also matches before a final newline; this row demands
    // the true end of the text.
    bad("trailing newline", u"en-US\n"_qs);
    bad("POSIX C locale", u"C"_qs);
    bad("full-width letters", u"ｊａ"_qs);
    // Unicode counts these as digits, so a digit test that is not limited to ASCII would let them
    // through.
    bad("non-ASCII digits", u"es-٤١٩"_qs);
  }

  void parsesLanguageTags() {
    QFETCH(QString, tag);
    QFETCH(bool, parses);
    const std::optional<LocaleSubtags> parsed = mirlo::parseLanguageTag(tag);
    QCOMPARE(parsed.has_value(), parses);
    // Ends this row only. Reading a subtag from the empty optional below would be undefined
    // behaviour.
    if (!parses)
      return;
    QFETCH(QString, language);
    QFETCH(QString, script);
    QFETCH(QString, region);
    QCOMPARE(parsed->language, language);
    QCOMPARE(parsed->script, script);
    QCOMPARE(parsed->region, region);
  }

  void matchesSubtags_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("region");
    QTest::addColumn<AppLocale>("expected");
    // These subtags skip the parser, so rows can hold what it would refuse, such as "JA" or an
    // empty language.
    const auto row = [](const char* name, const char* language, const char* script,
                        const char* region, AppLocale expected) {
      QTest::newRow(name) << QString::fromLatin1(language) << QString::fromLatin1(script)
                          << QString::fromLatin1(region) << expected;
    };
    row("Japanese", "ja", "", "", AppLocale::ja);
    row("Japanese in Japan", "ja", "", "JP", AppLocale::ja);
    row("Japanese with script", "ja", "Jpan", "JP", AppLocale::ja);
    row("Spanish in Spain", "es", "", "ES", AppLocale::es);
    row("Spanish in Mexico", "es", "", "MX", AppLocale::es);
    // Region does not count: "ES", "MX", "419" and none at all select the same Spanish.
    row("Latin-American Spanish", "es", "", "419", AppLocale::es);
    row("Spanish", "es", "", "", AppLocale::es);
    row("English in Britain", "en", "", "GB", AppLocale::en);
    row("French", "fr", "", "FR", AppLocale::en);
    row("Chinese with script and region", "zh", "Hans", "CN", AppLocale::en);
    row("Portuguese", "pt", "", "BR", AppLocale::en);
    row("undefined", "und", "", "", AppLocale::en);
    row("upper-case language", "JA", "", "", AppLocale::en);
    row("no language", "", "", "", AppLocale::en);
  }

  void matchesSubtags() {
    QFETCH(QString, language);
    QFETCH(QString, script);
    QFETCH(QString, region);
    QFETCH(AppLocale, expected);
    // The order is language, script, region. All are strings, so a swap would still compile.
    QCOMPARE(AppLocaleUtils::match({language, script, region}), expected);
  }

  void selectsFromReportedList_data() {
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<AppLocale>("expected");
    QTest::newRow("empty list") << QStringList{} << AppLocale::en;
    QTest::newRow("Japanese first") << QStringList{"ja-JP", "es"} << AppLocale::ja;
    QTest::newRow("only the first counts") << QStringList{"fr-FR", "ja"} << AppLocale::en;
    QTest::newRow("Latin-American Spanish") << QStringList{"es-419"} << AppLocale::es;
    QTest::newRow("underscore form") << QStringList{"ja_JP"} << AppLocale::ja;
    // The lower-case region makes "es-mx" unparsable, and the valid "es" behind it is not tried,
    // so English is selected.
    QTest::newRow("unparsable first") << QStringList{"es-mx", "es"} << AppLocale::en;
    QTest::newRow("C locale") << QStringList{"C"} << AppLocale::en;
  }

  void selectsFromReportedList() {
    QFETCH(QStringList, reported);
    QFETCH(AppLocale, expected);
    QCOMPARE(AppLocaleUtils::fromPreferredLocales(reported), expected);
  }

  void listsSupportedLocalesInOrder() {
    QCOMPARE(AppLocaleUtils::baseLocale(), AppLocale::en);
    QStringList names;
    for (const QLocale& locale : AppLocaleUtils::supportedLocales())
      names.append(locale.bcp47Name());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(names, (QStringList{"en", "es", "ja"}));
    QCOMPARE(AppLocaleUtils::supportedLocales().at(2).language(), QLocale::Japanese);
  }
};

// The main function made here has no GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(LocaleMatchingTest)
#include "test_locale_matching.moc"
