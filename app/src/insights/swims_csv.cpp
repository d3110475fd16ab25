// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/swims_csv.h"

#include "records/formats.h"
#include "records/seconds_text.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <algorithm>

namespace mirlo {
namespace {

// A field quoted when it holds a comma, a quote or a line end, its quotes doubled.
QString quotedField(const QString& text) {
  if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
    return text;
  QString quoted = text;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

// 65.57 as "65.57", 60 as "60"; a field left empty for a number that has no such text.
QString secondsField(double seconds) { return secondsText(seconds).value_or(QString()); }

// A text from outside (the date comes from the record service) that a spreadsheet would run as
// a formula ("=HYPERLINK(...)") gets a leading apostrophe, which makes it plain text there.
QString safeText(const QString& text) {
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

// The day in ISO 8601 (2023-09-05), which spreadsheets read as a date in every locale and show
// as written; LibreOffice in a Japanese locale reads 2023/09/05 as a date too but shows it as
// "9月5日", without its year. A date that is no day stays as sent.
QString isoDate(const QString& date) {
  const QDate day = QDate::fromString(date, QStringLiteral("yyyy/MM/dd"));
  return day.isValid() ? day.toString(Qt::ISODate) : safeText(date);
}

QByteArray line(const QStringList& fields) {
  QStringList quoted;
  quoted.reserve(fields.size());
  for (const QString& text : fields) quoted.append(quotedField(text));
  return quoted.join(u',').toUtf8() + "\r\n";
}

}  // namespace

QByteArray swimsCsv(const QList<RecordRow>& swims, const Translations& texts) {
  qsizetype splitColumns = 0;
  for (const RecordRow& swim : swims) splitColumns = std::max(splitColumns, swim.splitTimes.size());
  QStringList header{QStringLiteral("date"), QStringLiteral("kind"), QStringLiteral("stroke"),
                     QStringLiteral("distance"), QStringLiteral("final time (s)"),
                     QStringLiteral("final time")};
  for (qsizetype split = 1; split <= splitColumns; ++split) header.append(QStringLiteral("split %1 (s)").arg(split));
  QByteArray csv = "\xEF\xBB\xBF" + line(header);
  for (const RecordRow& swim : swims) {
    QStringList row{isoDate(swim.date), safeText(transferIdToType(swim.kindCode, texts)),
                    safeText(transferIdToStyle(swim.styleCode, texts)), QString::number(swim.distance),
                    secondsField(swim.finalTime()), safeText(changeSecondToMinute(swim.finalTime()))};
    for (const double split : swim.splitTimes) row.append(secondsField(split));
    // Every row as long as the header: shorter swims leave their last split fields empty.
    while (row.size() < header.size()) row.append(QString());
    csv += line(row);
  }
  return csv;
}

}  // namespace mirlo
