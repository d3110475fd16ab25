// SPDX-License-Identifier: GPL-3.0-or-later
// The points service's answers as the detail page shows them: "523/611", male first.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace mirlo {

// The member "response" of a points answer (UTF-8 JSON) as text: a string without its quotes,
// a number as written shortest (523, 523.5), anything else in compact JSON. Nothing when the
// answer is not a JSON object or has no "response".
std::optional<QString> decodePointsAnswer(const QByteArray& answer);

// "male/female", each side "Error" when its answer does not decode.
QString pointsText(const QString& maleAnswer, const QString& femaleAnswer);

}  // namespace mirlo
