// SPDX-License-Identifier: GPL-3.0-or-later
// The insights page's export opened in LibreOffice Calc: the CSV file is converted headless to
// an Excel workbook and that workbook back to CSV, and every field must come back as written,
// the Japanese kind and stroke names included, with the dates as dates and the numbers as
// numbers. It runs in Japanese, whose date notation is the one a day written 2023/09/05 would
// have been mistaken for.
#include "fake_backend.h"
#include "insights/insights_page_state.h"
#include "sample_swims.h"

#include <mirlo/translations/locale_settings.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace mirlo;

namespace {

struct Field {
  QString text;
  bool quoted = false;
};
using Rows = QList<QList<Field>>;

// RFC 4180: fields apart by commas, quoted fields with their quotes doubled, CRLF or LF ends.
Rows parseCsv(const QString& csv) {
  Rows rows;
  QList<Field> row;
  Field field;
  bool inQuotes = false;
  for (qsizetype i = 0; i < csv.size(); ++i) {
    const QChar c = csv[i];
    if (inQuotes) {
      if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') field.text += csv[++i];
      else if (c == u'"') inQuotes = false;
      else field.text += c;
    } else if (c == u'"') {
      inQuotes = field.quoted = true;
    } else if (c == u',') {
      row.append(std::exchange(field, {}));
    } else if (c == u'\n' || c == u'\r') {
      if (c == u'\r' && i + 1 < csv.size() && csv[i + 1] == u'\n') ++i;
      row.append(std::exchange(field, {}));
      rows.append(std::exchange(row, {}));
    } else {
      field.text += c;
    }
  }
  if (!row.isEmpty() || !field.text.isEmpty()) {  // a last line without its end
    row.append(field);
    rows.append(row);
  }
  return rows;
}

// Runs LibreOffice headless with its profile in home; false (with its output shown) on failure.
bool soffice(const QString& home, const QStringList& arguments) {
  QProcess office;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home);
  office.setProcessEnvironment(environment);
  office.setProcessChannelMode(QProcess::MergedChannels);
  office.start(QStringLiteral("soffice"), QStringList{QStringLiteral("--headless")} + arguments);
  const bool done = office.waitForFinished(180000) && office.exitStatus() == QProcess::NormalExit &&
                    office.exitCode() == 0;
  if (!done) qWarning().noquote() << office.readAll();
  return done;
}

}  // namespace

class InsightsSpreadsheetTest : public QObject {
  Q_OBJECT

private slots:
  void csvSurvivesCalcAndExcelFormat() {
    // The suite's packages bring it (scripts/packages/app.txt): a missing one is a failure.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(),
             "LibreOffice (soffice) is not installed");
    QCOMPARE(LocaleSettings::instance().useDeviceLocale(), AppLocale::ja);
    test::FakeBackend backend;
    backend.lists.automaticAnswer = QString::fromLatin1(test::seasonsListAnswer());
    InsightsPageState state(backend);
    QTRY_VERIFY(state.hasSwims());
    QTemporaryDir folder;
    const QString csvPath = folder.filePath(QStringLiteral("swims.csv"));
    state.exportTo(QUrl::fromLocalFile(csvPath));
    QCOMPARE(state.exportStatus(), InsightsPageState::ExportStatus::Saved);

    // Comma, double quote, UTF-8 (76), from the first line.
    const QString home = folder.filePath(QStringLiteral("home"));
    QVERIFY(soffice(home, {QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"),
                           QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder.path(), csvPath}));
    const QString workbook = folder.filePath(QStringLiteral("swims.xlsx"));
    QVERIFY(QFileInfo(workbook).size() > 0);
    const QString back = folder.filePath(QStringLiteral("back"));
    QVERIFY(soffice(home, {QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                           QStringLiteral("--outdir"), back, workbook}));

    QFile written(csvPath), reread(back + QStringLiteral("/swims.csv"));
    QVERIFY(written.open(QIODevice::ReadOnly) && reread.open(QIODevice::ReadOnly));
    const Rows original = parseCsv(QString::fromUtf8(written.readAll().mid(3)));  // without the BOM
    const Rows roundTrip = parseCsv(QString::fromUtf8(reread.readAll()));
    QCOMPARE(roundTrip.size(), original.size());
    QCOMPARE(original.size(), 1 + 23);  // the header and every swim
    QCOMPARE(original[0].size(), 6 + 30);  // every split of the 1500 m race
    for (qsizetype r = 0; r < original.size(); ++r) {
      QCOMPARE(roundTrip[r].size(), original[r].size());
      for (qsizetype f = 0; f < original[r].size(); ++f) {
        QCOMPARE(roundTrip[r][f].text, original[r][f].text);
        // Calc quotes its text cells and no number: the dates stayed dates, distance, seconds
        // and splits numbers.
        const bool number = r > 0 && (f == 0 || f == 3 || f == 4 || f >= 6) && !original[r][f].text.isEmpty();
        QCOMPARE(roundTrip[r][f].quoted, !number && !original[r][f].text.isEmpty());
      }
    }
    QCOMPARE(roundTrip[1][1].text, QStringLiteral("レース"));
    QCOMPARE(roundTrip[1][2].text, QStringLiteral("自由形"));
  }
};

QTEST_GUILESS_MAIN(InsightsSpreadsheetTest)
#include "tst_insights_spreadsheet.moc"
