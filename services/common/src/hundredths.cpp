// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/service/hundredths.h"

namespace mirlo::service {
namespace {
// Converts a decimal text of seconds into whole hundredths with integer arithmetic, so no binary
// rounding enters, and turns hundredths back into seconds as a double. Signs, blanks and exponents
// are refused.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}  // namespace

std::optional<qint64> parseHundredths(QStringView text) {
  const qsizetype point = text.indexOf(u'.');
  const QStringView whole = point < 0 ? text : text.left(point);
  const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
  // The cap of nine whole digits keeps the scaled value below 10^11, far from overflow. Both ".5"
  // and "5." are refused.
  if (whole.isEmpty() || whole.size() > 9 || (point >= 0 && fraction.isEmpty()))
    return std::nullopt;
  qint64 value = 0;
  for (QChar c : whole) {
    if (!isDigit(c))
      return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  value *= 100;
  for (qsizetype i = 0; i < fraction.size(); ++i) {
    if (!isDigit(fraction[i]))
      return std::nullopt;
    const int digit = fraction[i].unicode() - u'0';
    // The third decimal rounds half up and later ones are merely checked to be digits: "29.105"
    // gives 2911, "29.1049" gives 2910.
    if (i == 0)
      value += digit * 10;
    else if (i == 1)
      value += digit;
    else if (i == 2 && digit >= 5)
      value += 1;
  }
  return value;
}

double hundredthsToSeconds(qint64 hundredths) { return static_cast<double>(hundredths) / 100.0; }

}  // namespace mirlo::service
