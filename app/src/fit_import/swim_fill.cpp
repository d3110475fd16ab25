// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/swim_fill.h"

#include "records/formats.h"

#include <algorithm>
#include <array>

namespace mirlo {
namespace {

using fit::SwimStroke;

// Boils an interval's list of lengths down to one stroke, a distance and lap times. In fillOf the
// lengths give a stroke and the stroke a style code, the number of lengths times the pool gives
// the metres, and a running sum of times gives the laps. Whatever the form has no entry for is
// left unset instead of being forced into a near match.
constexpr std::array kMedleyOrder{SwimStroke::butterfly, SwimStroke::backstroke, SwimStroke::breaststroke,
                                  SwimStroke::freestyle};

bool isMedley(const std::vector<SwimLength>& lengths) {
  // Lengths per stroke: with 8 lengths part is 2, so lengths 0 and 1 must be butterfly, 2 and 3
  // backstroke, and so on.
  const std::size_t part = lengths.size() / kMedleyOrder.size();
  // Fewer than four lengths, or a number such as 6 that four strokes cannot share equally, is no
  // medley.
  if (part == 0 || lengths.size() % kMedleyOrder.size()) return false;
  for (std::size_t i = 0; i < lengths.size(); ++i)
    if (lengths[i].stroke != kMedleyOrder[i / part]) return false;
  return true;
}

IntervalStroke single(std::optional<SwimStroke> stroke) {
  if (!stroke) return IntervalStroke::unknown;
  switch (*stroke) {
    case SwimStroke::freestyle: return IntervalStroke::freestyle;
    case SwimStroke::backstroke: return IntervalStroke::backstroke;
    case SwimStroke::breaststroke: return IntervalStroke::breaststroke;
    case SwimStroke::butterfly: return IntervalStroke::butterfly;
    case SwimStroke::drill: return IntervalStroke::drill;
    // A length marked so names no single stroke, so even an interval made only of im lengths
    // counts as mixed and not as a medley.
    case SwimStroke::mixed:
    case SwimStroke::im: break;
  }
  return IntervalStroke::mixed;
}

LapRow lapRow(qint64 milliseconds) {
  // 65570 ms is 6557 hundredths, shown as "1", "05" and "57". Minutes are neither padded nor
  // wrapped at 60.
  const qint64 hundredths = hundredthsOf(milliseconds);
  return {QString::number(hundredths / 6000), QStringLiteral("%1").arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0')),
          QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'))};
}

}  // namespace

IntervalStroke strokeOf(const std::vector<SwimLength>& lengths) {
  if (lengths.empty()) return IntervalStroke::unknown;
  const auto sameAsFirst = [&](const SwimLength& length) { return length.stroke == lengths.front().stroke; };
  // Two lengths without a stroke compare equal, so an interval with none at all is unknown, while
  // one that has a stroke on only some lengths is mixed.
  if (std::all_of(lengths.begin(), lengths.end(), sameAsFirst)) return single(lengths.front().stroke);
  return isMedley(lengths) ? IntervalStroke::medley : IntervalStroke::mixed;
}

QString styleCodeOf(IntervalStroke stroke) {
  switch (stroke) {
    case IntervalStroke::freestyle: return QStringLiteral("01");
    case IntervalStroke::backstroke: return QStringLiteral("02");
    case IntervalStroke::butterfly: return QStringLiteral("03");
    case IntervalStroke::breaststroke: return QStringLiteral("04");
    case IntervalStroke::medley: return QStringLiteral("05");
    case IntervalStroke::drill:
    case IntervalStroke::mixed:
    case IntervalStroke::unknown: break;
  }
  return {};
}

int metresOf(const std::vector<SwimLength>& lengths, int poolMetres) { return int(lengths.size()) * poolMetres; }

qint64 millisecondsOf(const std::vector<SwimLength>& lengths) {
  qint64 sum = 0;
  for (const SwimLength& length : lengths) sum += length.milliseconds;
  return sum;
}

// Adding 5 before the division rounds to the nearest for times of zero and up: 65574 gives 6557,
// 65575 gives 6558.
qint64 hundredthsOf(qint64 milliseconds) { return (milliseconds + 5) / 10; }

EntryFill fillOf(const SwimInterval& interval, const QStringList& offeredDistances) {
  const int poolMetres = interval.poolMetres;
  EntryFill fill;
  fill.date = interval.localDate;
  fill.style = styleCodeOf(strokeOf(interval.lengths));
  fill.metres = metresOf(interval.lengths, poolMetres);
  const QString distance = QStringLiteral("%1m").arg(fill.metres);
  if (offeredDistances.contains(distance)) fill.distance = distance;
  // A 25 m pool gives 2 lengths per lap and a 50 m pool 1. A pool longer than a lap, or without a
  // size, gives 0, which keeps the loop from running and from dividing by zero.
  const std::size_t lengthsPerLap = poolMetres > 0 ? std::size_t(kLapMetres / poolMetres) : 0;
  qint64 elapsed = 0;
  for (std::size_t i = 0; lengthsPerLap && i < interval.lengths.size() && fill.laps.size() < std::size_t(kLapRows); ++i) {
    // The sum stays in milliseconds and is rounded only for display, so rounding errors don't pile
    // up: two lengths of 30004 ms show 60.01, not twice 30.00.
    elapsed += interval.lengths[i].milliseconds;
    if ((i + 1) % lengthsPerLap == 0) fill.laps.push_back(lapRow(elapsed));
  }
  return fill;
}

}  // namespace mirlo
