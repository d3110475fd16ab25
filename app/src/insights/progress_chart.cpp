// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/progress_chart.h"

#include "records/formats.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mirlo {
namespace {

// At most this many labels on an axis, so that they stay apart and readable.
constexpr int kMostTicks = 5;
// Markers at the ends of the date axis stay inside the plot.
constexpr double kDateInset = 0.04;

struct Range {
  double low = 0, high = 0;
  double at(double value) const { return (value - low) / (high - low); }
};

// Tick steps that read well as swim times, in seconds.
constexpr double kTimeSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1800, 3600};
constexpr double kHour = 3600;

// The step that spreads few enough labels over spread seconds: one of kTimeSteps, and past an
// hour 1, 2 or 5 times a power of ten hours, so that however long a swim the axis keeps its
// handful of labels.
double timeStep(double spread) {
  const auto fits = [spread](double step) { return spread / step <= kMostTicks - 1; };
  const double* listed = std::find_if(std::begin(kTimeSteps), std::end(kTimeSteps), fits);
  if (listed != std::end(kTimeSteps)) return *listed;
  const double hours = std::pow(10.0, std::floor(std::log10(spread / (kMostTicks - 1) / kHour))) * kHour;
  for (const double factor : {1.0, 2.0, 5.0})
    if (fits(factor * hours)) return factor * hours;
  return 10 * hours;
}

// The time axis from its step below the fastest to its step above the slowest.
Range timeAxis(double fastest, double slowest, QList<ChartTick>& ticks) {
  if (slowest - fastest < 0.1) {
    fastest -= 0.5;
    slowest += 0.5;
  }
  const double step = timeStep(slowest - fastest);
  const double first = std::floor(fastest / step), last = std::ceil(slowest / step);
  const Range range{first * step, last * step};
  // Counted in whole steps from the first: at a time of 10^17 s adding a step would not move
  // the tick on.
  const double steps = last - first;
  for (int i = 0; i <= steps; ++i) {
    const double tick = (first + i) * step;
    ticks.append({range.at(tick), changeSecondToMinute(std::max(0.0, tick))});
  }
  return range;
}

// Month steps for the date ticks.
constexpr int kMonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120};

// The date axis over the days swum, ticked at the first days of months.
Range dateAxis(qint64 firstDay, qint64 lastDay, QList<ChartTick>& ticks) {
  if (lastDay == firstDay) {
    firstDay -= 15;
    lastDay += 15;
  }
  const double span = static_cast<double>(lastDay - firstDay);
  const Range range{firstDay - span * kDateInset / (1 - 2 * kDateInset),
                    lastDay + span * kDateInset / (1 - 2 * kDateInset)};
  const QDate first = QDate::fromJulianDay(firstDay), last = QDate::fromJulianDay(lastDay);
  const int months = (last.year() - first.year()) * 12 + last.month() - first.month() + 1;
  const int* step = std::find_if(std::begin(kMonthSteps), std::end(kMonthSteps) - 1,
                                 [&](int s) { return months / s <= kMostTicks; });
  for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
    if ((month.year() * 12 + month.month() - 1) % *step != 0 || month < first) continue;
    ticks.append({range.at(static_cast<double>(month.toJulianDay())), month.toString(QStringLiteral("yyyy/MM"))});
  }
  return range;
}

// "yyyy/MM/dd" read by hand: QDate::fromString with a format costs more than the rest of the
// chart for an event of a few hundred swims.
QDate dayOf(QStringView date) {
  if (date.size() != 10 || date[4] != u'/' || date[7] != u'/') return {};
  bool year = false, month = false, day = false;
  const QDate parsed(date.first(4).toInt(&year), date.sliced(5, 2).toInt(&month), date.sliced(8, 2).toInt(&day));
  return year && month && day ? parsed : QDate();
}

}  // namespace

ProgressChartGeometry chartOf(const QList<ProgressPoint>& listed) {
  ProgressChartGeometry chart;
  QList<ProgressPoint> points;
  QList<qint64> days;
  for (const ProgressPoint& point : listed) {
    const QDate day = dayOf(point.date);
    if (!day.isValid()) continue;
    points.append(point);
    days.append(day.toJulianDay());
  }
  if (points.isEmpty()) return chart;
  const auto [fastest, slowest] = std::minmax_element(
      points.cbegin(), points.cend(), [](const ProgressPoint& a, const ProgressPoint& b) { return a.finalTime < b.finalTime; });
  const Range times = timeAxis(fastest->finalTime, slowest->finalTime, chart.timeTicks);
  const Range dates = dateAxis(days.first(), days.last(), chart.dateTicks);
  chart.line.reserve(points.size());
  for (qsizetype i = 0; i < points.size(); ++i) {
    const ProgressPoint& point = points[i];
    const QPointF at(dates.at(static_cast<double>(days[i])), times.at(point.finalTime));
    chart.line.append(at);
    if (!point.personalBest) continue;
    // Along the best so far to this day, then up to the new best.
    if (!chart.bestLine.isEmpty()) chart.bestLine.append(QPointF(at.x(), chart.bestLine.last().y()));
    chart.bestLine.append(at);
    chart.bestPoints.append(at);
  }
  if (!chart.bestLine.isEmpty()) chart.bestLine.append(QPointF(chart.line.last().x(), chart.bestLine.last().y()));
  return chart;
}

}  // namespace mirlo
