// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/formats.h"

#include "translation/translation_root.h"

#include <cmath>

namespace mirlo {
namespace {

// Turns record codes, seconds and distance entries into the texts and counts the screens need. The
// code lookups without a catalogue pass currentTexts() to the overloads with one, so each mapping
// exists once. changeSecondToMinute takes a time apart in whole hundredths and pads the parts with
// this helper.
QString twoDigits(double value) { return QString::number(value, 'f', 0).rightJustified(2, u'0'); }

}  // namespace

QString transferIdToType(const QString& kindCode) { return transferIdToType(kindCode, currentTexts()); }

QString transferIdToType(const QString& kindCode, const Translations& texts) {
  if (kindCode == QLatin1String(kPracticeCode)) return texts.type_practice();
  if (kindCode == QLatin1String(kRaceCode)) return texts.type_race();
  if (kindCode == QLatin1String(kOtherCode)) return texts.type_other();
  return QStringLiteral("X");
}

QString transferIdToStyle(const QString& styleCode) { return transferIdToStyle(styleCode, currentTexts()); }

QString transferIdToStyle(const QString& styleCode, const Translations& texts) {
  if (styleCode == u"01") return texts.style_fr();
  if (styleCode == u"02") return texts.style_ba();
  if (styleCode == u"03") return texts.style_fly();
  if (styleCode == u"04") return texts.style_br();
  if (styleCode == u"05") return texts.style_im();
  return QStringLiteral("X");
}

QString changeSecondToMinute(double seconds) {
  // Whole hundredths, rounded once, so that 65.57 (held as 65.5699...) keeps its 57 and 59.995
  // carries into the next second. Doubles, not integers: any finite time stays in range.
  const double hundredths = std::round(std::abs(seconds) * 100.0);
  // 65.57 is 6557 hundredths: 1 minute leaves 557, which is 5 whole seconds and 57 hundredths.
  // There is no hour part, so 3600 seconds give 60'00"00.
  const double minutes = std::floor(hundredths / 6000.0);
  const double withinMinute = hundredths - minutes * 6000.0;
  const double wholeSeconds = std::floor(withinMinute / 100.0);
  // The sign depends on the rounded value as well: -0.004 rounds to 0 hundredths and is shown as
  // 00"00, without a minus.
  QString text = seconds < 0 && hundredths > 0 ? QStringLiteral("-") : QString();
  if (minutes > 0) text += QString::number(minutes, 'f', 0) + u'\'';
  return text + twoDigits(wholeSeconds) + u'"' + twoDigits(withinMinute - wholeSeconds * 100.0);
}

QString lapLabel(int lapIndex) { return QString::number(lapIndex * kLapMetres + kLapMetres) + u'm'; }

int lapCount(const QString& distanceEntry) {
  QString digits = distanceEntry;
  digits.remove(u'm');
  bool ok = false;
  const int metres = digits.toInt(&ok);
  // Zero and negative distances also give 0, and a remainder below one lap is dropped: "75m" gives
  // 1, "25m" gives 0.
  return ok && metres > 0 ? metres / kLapMetres : 0;
}

}  // namespace mirlo
