// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/points_answer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace mirlo {
namespace {

// Turns the two raw answers of the points service into one text: pointsText sends each side
// through sideText, which decodes the bytes and lets jsonText write the value found. The sides are
// decoded independently, so one broken answer gives 523/Error.
QString jsonText(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
  }
  // A null response is still present, so it shows as null and not as Error.
  return QStringLiteral("null");
}

QString sideText(const QString& answer) {
  return decodePointsAnswer(answer.toUtf8()).value_or(QStringLiteral("Error"));
}

}  // namespace

std::optional<QString> decodePointsAnswer(const QByteArray& answer) {
  // Text that does not parse, or whose root is an array, gives an empty object here, so the lookup
  // below finds nothing.
  const QJsonObject object = QJsonDocument::fromJson(answer).object();
  const auto response = object.constFind(QLatin1String("response"));
  if (response == object.constEnd()) return std::nullopt;
  return jsonText(*response);
}

QString pointsText(const QString& maleAnswer, const QString& femaleAnswer) {
  return sideText(maleAnswer) + u'/' + sideText(femaleAnswer);
}

}  // namespace mirlo
