// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues: the texts that carry meaning, the greeting, the key lookup and the two ways
// QML and C++ read a text.
#include <mirlo/translations/strings.g.h>

#include <QtCore/QMetaProperty>
#include <QtTest/QTest>

#include <memory>

using mirlo::AppLocale;
using mirlo::CatalogueEntry;
using mirlo::Greeting;
using mirlo::Translations;

// Builds catalogues directly from AppLocale, without settings or provider, and checks them from
// three sides: fixed texts, the greeting put together from its pieces, and agreement between
// accessor, property and lookup. A slot ending in _data fills the table for the slot of the same
// name, which Qt Test then runs once per row. No slot leaves state for another, so they can run
// alone or in any order.
class CatalogueTest : public QObject {
  Q_OBJECT

private slots:
  void buildsOneCatalogueTypePerLocale() {
    const std::unique_ptr<Translations> english = AppLocale::en.build();
    const std::unique_ptr<Translations> spanish = AppLocale::es.build();
    const std::unique_ptr<Translations> japanese = AppLocale::ja.build();
    // Compares the meta-object itself, since a cast to Translations would succeed for the Spanish
    // and Japanese subclasses too.
    QCOMPARE(english->metaObject(), &Translations::staticMetaObject);
    QVERIFY(qobject_cast<mirlo::StringsEs*>(spanish.get()));
    QVERIFY(qobject_cast<mirlo::StringsJa*>(japanese.get()));
    QVERIFY(english->locale() == AppLocale::en);
    QVERIFY(spanish->locale() == AppLocale::es);
    QVERIFY(japanese->locale() == AppLocale::ja);
    QCOMPARE(japanese->localeName(), u"ja"_qs);
    // With both subtags empty, a device tag that names a region, such as ja-JP, can match by
    // language alone.
    for (const AppLocale locale : AppLocale::values) {
      QVERIFY(locale.scriptCode().isEmpty());
      QVERIFY(locale.countryCode().isEmpty());
    }
  }

  // Texts whose exact form matters: pieces around links with their spaces, the empty Japanese
  // lead-ins, kept misspellings and full-width punctuation.
  void holdsExactTexts_data() {
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Names each row after its language and key, as in "ja coming_1", so a failure shows which
    // text is off. Keys are plain ASCII; the texts need UTF-8 for accents and Japanese.
    const auto row = [](AppLocale locale, const char* key, const char* text) {
      QTest::addRow("%s %s", locale.languageCode().toLatin1().constData(), key)
          << locale << QString::fromLatin1(key) << QString::fromUtf8(text);
    };
    row(AppLocale::en, "check_privacy_1", "Accept our ");
    // An empty text is still an entry: the lookup must return a value holding an empty string, not
    // nothing.
    row(AppLocale::ja, "check_privacy_1", "");
    row(AppLocale::ja, "check_terms_1", "");
    row(AppLocale::ja, "check_terms_3", "に同意します。");
    row(AppLocale::en, "check_terms_3", ".");
    row(AppLocale::es, "check_terms_1", "Acepta nuestros ");
    row(AppLocale::es, "check_terms_3", ".");
    row(AppLocale::en, "term_1", "By contuning signing in, you agree to the ");
    row(AppLocale::es, "term_1", "De durar iniciar seción,");
    row(AppLocale::en, "detail_mtitle_1", "Basic Informaion");
    row(AppLocale::en, "add_invaild", "Invaild number");
    row(AppLocale::es, "auth_microsoft", "Inicial Sesión con Microsoft");
    row(AppLocale::es, "detail_mtitle_3", "La vista ee detalle");
    row(AppLocale::ja, "detail_label_6", "FINAポイント（男/女）");
    row(AppLocale::ja, "coming_1", "9月に登場予定！");
    row(AppLocale::es, "coming_1", "Lanzamiento en Septiembre");
    row(AppLocale::en, "tooltip", "Add your record.");
    row(AppLocale::ja, "settings_privaryPolicy", "プライバシーポリシー");
    row(AppLocale::es, "add_faild", "Error");
  }

  void holdsExactTexts() {
    // QFETCH finds a column by its name and type, so both must stay equal to those given to
    // addColumn.
    QFETCH(AppLocale, locale);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const std::unique_ptr<Translations> catalogue = locale.build();
    const std::optional<CatalogueEntry> entry = catalogue->lookup(key);
    QVERIFY(entry);
    // std::get throws if the entry holds a Greeting, so top_greeting cannot be a row of this
    // table.
    QCOMPARE(std::get<QString>(*entry), expected);
  }

  // Samples both ends of the key table, where accessors shifted against their texts would show up.
  void typedAccessorsReadTheirOwnKey() {
    const mirlo::StringsJa japanese;
    QCOMPARE(japanese.style_fly(), u"バタフライ"_qs);
    QCOMPARE(japanese.check_privacy_3(), u"に同意します。"_qs);
    QVERIFY(japanese.check_privacy_1().isEmpty());
    const Translations english;
    QCOMPARE(english.top_msg_own(), u"Your Records"_qs);
    QCOMPARE(english.add_faild(), u"Error"_qs);  // the last key of the table
    QCOMPARE(english.auth_google(), u"Sign in with Google"_qs);  // the first plain text
  }

  // Expected values are prefix, name and suffix joined: "Hello " + "Ana" + " !" gives "Hello Ana
  // !".
  void greetsByName_data() {
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en") << AppLocale::en << u"Ana"_qs << u"Hello Ana !"_qs;
    QTest::newRow("ja") << AppLocale::ja << u"Ana"_qs << u"こんにちは、Ana さん！"_qs;
    QTest::newRow("es") << AppLocale::es << u"Ana"_qs << u"¡Hola, Ana !"_qs;
    // Markers inside a name must survive, because the greeting is joined and not filled in by
    // replacement. The double space is the prefix's own followed by the name's leading one.
    QTest::newRow("name kept as given") << AppLocale::en << u" %1 {name}"_qs
                                        << u"Hello  %1 {name} !"_qs;
    // Prefix and suffix then meet directly, and nothing is trimmed or left out.
    QTest::newRow("empty name") << AppLocale::ja << QString() << u"こんにちは、 さん！"_qs;
  }

  void greetsByName() {
    QFETCH(AppLocale, locale);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const std::unique_ptr<Translations> catalogue = locale.build();
    QCOMPARE(catalogue->top_greeting(name), expected);
    // The callable refers back to its catalogue, so the catalogue has to stay alive while it is
    // called.
    const std::optional<CatalogueEntry> entry = catalogue->lookup(u"top_greeting");
    QVERIFY(entry && std::holds_alternative<Greeting>(*entry));
    QCOMPARE(std::get<Greeting>(*entry)(name), expected);
  }

  // Keys are compared exactly, without folding case or trimming. The last two rows are properties
  // of the object but not in the key table, so a lookup through the meta-object would wrongly find
  // them.
  void lookupGivesNothingForOtherNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown") << u"top_msg_other"_qs;
    QTest::newRow("other case") << u"Top_msg_own"_qs;
    QTest::newRow("trailing space") << u"top_msg_own "_qs;
    QTest::newRow("a property that is no key") << u"localeName"_qs;
    QTest::newRow("an object property") << u"objectName"_qs;
  }

  void lookupGivesNothingForOtherNames() {
    QFETCH(QString, name);
    const Translations english;
    QVERIFY(!english.lookup(name).has_value());
    // A missing key becomes undefined before any script engine is asked for, which is why this
    // works without one.
    QVERIFY(english.get(name).isUndefined());
  }

  void lookupFindsKeysNoScreenShows() {
    const Translations english;
    QCOMPARE(std::get<QString>(*english.lookup(u"top_msg_own")), u"Your Records"_qs);
    // A plain text is wrapped straight into a script value, so this path needs no engine either.
    QCOMPARE(english.get(u"top_msg_own"_qs).toString(), u"Your Records"_qs);
  }

  // QML reads a text through its property, C++ through the accessor or the lookup: all three
  // must agree for every key in every language, and every key is there.
  void everyKeyReadsAlikeEverywhere() {
    // The product's 57 keys (top_greeting among them), the 16 additions of the insights page,
    // the 9 names for assistive technologies and the 35 texts of the import from a FIT file.
    QCOMPARE(Translations::textKeys.size() + 1, std::size_t(57 + 16 + 9 + 35));  // + top_greeting
    for (const AppLocale locale : AppLocale::values) {
      const std::unique_ptr<Translations> catalogue = locale.build();
      for (const QStringView key : Translations::textKeys) {
        const QByteArray name = key.toLatin1();
        // Gives -1 when the key has no property of its own.
        const int index = catalogue->metaObject()->indexOfProperty(name.constData());
        QVERIFY2(index >= 0, name.constData());
        const QMetaProperty property = catalogue->metaObject()->property(index);
        // A constant property sends no change signal; a new language reaches QML when the provider
        // publishes another catalogue object, not by a text changing within one.
        QVERIFY2(property.isConstant() && !property.isWritable(), name.constData());
        const std::optional<CatalogueEntry> entry = catalogue->lookup(key);
        QVERIFY2(entry, name.constData());
        QCOMPARE(property.read(catalogue.get()).toString(), std::get<QString>(*entry));
      }
      // The greeting is not in textKeys, so the loop above misses it. Script calls it as a method,
      // found here by its normalized signature, in which const QString& is written as QString.
      QVERIFY(catalogue->metaObject()->indexOfMethod("top_greeting(QString)") >= 0);
    }
  }
};

// Creates a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(CatalogueTest)
#include "test_catalogue.moc"
