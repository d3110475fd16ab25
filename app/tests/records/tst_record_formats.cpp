// SPDX-License-Identifier: GPL-3.0-or-later
// Time texts, the kind and stroke texts of the codes in each language, lap labels and counts.
#include "records/formats.h"

#include <mirlo/translations/locale_settings.h>

#include <QtTest/QtTest>

using namespace mirlo;

// Pins the text functions to exact strings. Qt Test runs timeText and codesInEachLanguage once per
// row of the _data slot that shares their name, so the values streamed into a row must follow the
// order and types of its addColumn calls. The language cases hand their catalogue in, which leaves
// the process-wide selection alone for the slots that read it.
class RecordFormatsTest : public QObject {
  Q_OBJECT

private slots:
  // Rounding to hundredths has to come before the split into minutes: 59.995 becomes 60.00 and
  // then 1'00"00, where the reverse order would leave a seconds part of 60. Minutes are dropped
  // when zero and never roll over into hours, so 86400 / 60 gives 1440'.
  void timeText_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("minute and seconds") << 65.57 << "1'05\"57";
    QTest::newRow("below a minute") << 5.3 << "05\"30";
    QTest::newRow("zero") << 0.0 << "00\"00";
    QTest::newRow("ten minutes") << 600.0 << "10'00\"00";
    QTest::newRow("just below a minute") << 59.99 << "59\"99";
    QTest::newRow("more than an hour") << 62 * 60 + 5.1 << "62'05\"10";
    QTest::newRow("carries into the minute") << 59.995 << "1'00\"00";
    QTest::newRow("carries into two minutes") << 119.999 << "2'00\"00";
    QTest::newRow("half a hundredth rounds up") << 0.005 << "00\"01";
    // Differences of doubles may miss the decimal result by a tiny amount; they still have to
    // print as 33"70 and 35"75.
    QTest::newRow("lap computed as a difference") << 64.2 - 30.5 << "33\"70";
    QTest::newRow("another difference") << 99.95 - 64.2 << "35\"75";
    // 29.0 - 30.5 is -1.5: one sign in front, then the magnitude formatted like any other time.
    QTest::newRow("splits that run backwards") << 29.0 - 30.5 << "-01\"50";
    QTest::newRow("a whole day") << 86400.0 << "1440'00\"00";
  }

  void timeText() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(changeSecondToMinute(seconds), text);
  }

  void codesInEachLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("kinds");   // 01, 02, 03
    QTest::addColumn<QStringList>("styles");  // 01 to 05
    QTest::newRow("en") << "en" << QStringList{"Practice", "Race", "Other"}
                        << QStringList{"Freestyle", "Backstroke", "Butterfly", "Breaststroke", "Individual Medley"};
    QTest::newRow("ja") << "ja" << QStringList{"練習", "レース", "その他"}
                        << QStringList{"自由形", "背泳ぎ", "バタフライ", "平泳ぎ", "個人メドレー"};
    QTest::newRow("es") << "es" << QStringList{"Práctica", "Competencia", "Otra"}
                        << QStringList{"Estilo Libre", "Estilo Espalda", "Estilo Mariposa", "Estilo Braza", "Medley"};
  }

  void codesInEachLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, styles);
    // The language of each row must occur in AppLocale::values, since the iterator is dereferenced
    // directly.
    const AppLocale locale = *std::find_if(AppLocale::values.begin(), AppLocale::values.end(),
                                           [&](AppLocale value) { return value.languageCode() == language; });
    const Translations& texts = *LocaleSettings::instance().translations(locale);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QStringList{transferIdToType("01", texts), transferIdToType("02", texts), transferIdToType("03", texts)}),
             kinds);
    QStringList shown;
    for (const char* code : {"01", "02", "03", "04", "05"}) shown << transferIdToStyle(code, texts);
    QCOMPARE(shown, styles);
  }

  // Without a catalogue: the process-wide current one (English before any selection).
  void currentCatalogueByDefault() {
    // Compared with the catalogue's own text and not with an English literal, so the check holds
    // whichever language is current.
    QCOMPARE(transferIdToType("02"), LocaleSettings::instance().currentTranslations()->type_race());
    QCOMPARE(transferIdToStyle("04"), LocaleSettings::instance().currentTranslations()->style_br());
  }

  // Codes match as exact text, without trimming or number parsing: "2" and " 02" are not "02". The
  // two code sets are separate, so "04" is a stroke but no kind.
  void unknownCodesAreX() {
    for (const char* code : {"04", "", "1", "2", " 02", "02 "}) QCOMPARE(transferIdToType(code), QStringLiteral("X"));
    for (const char* code : {"06", "00", "", "1"}) QCOMPARE(transferIdToStyle(code), QStringLiteral("X"));
  }

  // Lap indexes start at zero and a lap is 50 m, so index 29 is (29 + 1) * 50 = 1500m. lapCount
  // goes the other way, 1500 / 50 = 30, and gives 0 for a text without a number.
  void laps() {
    QCOMPARE(lapLabel(0), QStringLiteral("50m"));
    QCOMPARE(lapLabel(29), QStringLiteral("1500m"));
    const QList<QPair<QString, int>> counts{{"50m", 1}, {"100m", 2}, {"200m", 4}, {"400m", 8},
                                            {"800m", 16}, {"1500m", 30}, {"", 0}, {"m", 0}, {"fifty", 0}};
    for (const auto& [entry, count] : counts) QCOMPARE(lapCount(entry), count);
  }
};

QTEST_GUILESS_MAIN(RecordFormatsTest)
#include "tst_record_formats.moc"
