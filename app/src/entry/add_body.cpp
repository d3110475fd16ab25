// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/add_body.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>

namespace mirlo {
namespace {

// Turns the form's entry into a compact JSON body, and a lap row's three texts into seconds. The
// two paths are separate: the body carries the texts as typed, while lapSeconds() reads them
// through digits().
std::optional<double> digits(const QString& text) {
  if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return std::nullopt;
  return text.toDouble();
}

}  // namespace

QString encodeAddBody(const RecordEntry& entry) {
  QJsonArray grid;
  for (const LapRow& row : entry.lapGrid) {
    QJsonArray texts;
    for (const QString& text : row) texts.append(text);
    grid.append(texts);
  }
  // QJsonObject writes its members in key order, which is the order the body needs.
  QJsonObject body;
  body.insert(QStringLiteral("date"), entry.date.toString(QStringLiteral("yyyy/MM/dd")));
  body.insert(QStringLiteral("distance"), entry.distance);
  body.insert(QStringLiteral("lapTime"), grid);
  body.insert(QStringLiteral("style"), entry.style);
  body.insert(QStringLiteral("type"), entry.type);
  return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

std::optional<double> lapSeconds(const LapRow& row) {
  const std::optional<double> minutes = digits(row[0]);
  const std::optional<double> seconds = digits(row[1]);
  const std::optional<double> hundredths = digits(row[2]);
  if (!minutes || !seconds || !hundredths) return std::nullopt;
  // "1", "05", "30" gives 60 + 5 + 0.3 = 65.3. Seconds may pass 59: "0", "75", "0" gives 75.
  return *minutes * 60 + *seconds + *hundredths * 0.01;
}

}  // namespace mirlo
