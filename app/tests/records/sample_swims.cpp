// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_swims.h"

#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>

namespace mirlo::test {
namespace {

// Cumulative splits of laps of about lapSeconds each.
QByteArray splits(int laps, double firstLap, double lapSeconds, quint32 seed) {
  // A fixed seed gives the same splits on every run.
  QRandomGenerator random(seed);
  QByteArray text = "[";
  double elapsed = 0;
  for (int lap = 0; lap < laps; ++lap) {
    // Each lap gets 0.00 to 0.99 s on top of its base. With 29.5 and 33.2, the first split lies
    // between 29.50 and 30.49, and the second is 33.20 to 34.19 later.
    elapsed += (lap == 0 ? firstLap : lapSeconds) + random.bounded(100) / 100.0;
    if (lap > 0) text += ',';
    // Rounds the written value only, to hundredths, while elapsed carries on unrounded; 'g' drops
    // trailing zeros, so 31.50 becomes 31.5.
    text += QByteArray::number(qRound(elapsed * 100) / 100.0, 'g', 10);
  }
  return text + ']';
}

QByteArray row(const char* date, const char* kind, const char* style, int distance, const QByteArray& times,
               const QByteArray& id) {
  // Each arg() call fills the lowest placeholders left: 1 to 3, then 4, then 5 and 6. The times go
  // in unquoted because they are already a JSON array. Nothing is escaped, so the texts must not
  // contain quotes or backslashes.
  return QStringLiteral(R"(["%1","%2","%3",%4,%5,"%6"])")
      .arg(QLatin1String(date), QLatin1String(kind), QLatin1String(style))
      .arg(distance)
      .arg(QString::fromLatin1(times), QString::fromLatin1(id))
      .toLatin1();
}

}  // namespace

QByteArray sampleListAnswer() {
  // Every row has one split per 50 m, such as 30 for 1500 m, and the rows are not sorted by date.
  const QList<QByteArray> rows{
      row("2023/09/05", "02", "01", 100, "[31.05,65.57]", "race-100-free"),
      row("2023/10/01", "02", "01", 1500, splits(30, 29.5, 33.2, 7), "race-1500"),
      row("2022/12/31", "02", "03", 50, "[28.31]", "race-50-fly"),
      row("2023/10/03", "01", "04", 200, "[38.2,80.9,124.4,167.38]", "practice-200-breast"),
      row("2023/09/28", "01", "02", 100, "[34.9,72.41]", "practice-100-back"),
      row("2023/08/14", "01", "05", 400, splits(8, 33.1, 38.0, 11), "practice-400-im"),
      row("2023/07/22", "03", "01", 800, splits(16, 32.4, 35.5, 13), "other-800-free"),
  };
  return "{\"data\":[" + rows.join(',') + "]}";
}

QByteArray seasonsListAnswer() {
  struct Swim {
    const char* date;
    const char* kind;
    double firstLap, finalTime;
  };
  static const Swim freestyle100[] = {
      {"2022/04/10", "02", 33.10, 69.84}, {"2022/05/21", "01", 33.40, 70.55}, {"2022/06/18", "02", 32.80, 68.92},
      {"2022/08/06", "02", 33.05, 69.40}, {"2022/09/24", "01", 32.60, 68.31}, {"2022/11/12", "02", 32.35, 67.88},
      {"2023/01/28", "02", 32.50, 68.12}, {"2023/03/18", "02", 31.90, 67.02}, {"2023/05/13", "01", 32.20, 67.60},
      {"2023/07/01", "02", 31.60, 66.45}, {"2023/09/05", "02", 31.05, 65.57}, {"2023/11/25", "02", 31.40, 66.01},
      {"2024/01/20", "01", 31.30, 65.90}, {"2024/03/09", "02", 30.85, 64.98}};
  QList<QByteArray> rows;
  const QByteArray sample = sampleListAnswer();
  // The 9 and 11 fit the exact framing sampleListAnswer() writes, 9 characters before the rows and
  // 2 after; change both together. The rows enter the list as one entry, already joined by commas.
  rows << sample.mid(9, sample.size() - 11);  // the sample's rows, without {"data":[ and ]}
  int id = 0;
  for (const Swim& swim : freestyle100) {
    if (QByteArray(swim.date) == "2023/09/05") continue;  // the sample's own race
    const QByteArray times = '[' + QByteArray::number(swim.firstLap) + ',' + QByteArray::number(swim.finalTime) + ']';
    // The id grows only for rows that are added, so the 13 swims left run from season-free-0 to
    // season-free-12 without a gap.
    rows << row(swim.date, swim.kind, "01", 100, times, "season-free-" + QByteArray::number(id++));
  }
  rows << row("2022/07/09", "02", "05", 200, "[31.2,69.8,112.9,152.33]", "season-im-1")
       << row("2023/02/25", "02", "05", 200, "[30.6,68.1,110.2,148.76]", "season-im-2")
       << row("2023/12/02", "02", "05", 200, "[30.1,67.0,108.4,146.12]", "season-im-3");
  return "{\"data\":[" + rows.join(',') + "]}";
}

QByteArray generatedListAnswer(int count) {
  static const int distances[] = {50, 100, 200, 400, 800, 1500};
  static const char* const kinds[] = {"01", "02", "03"};
  static const char* const styles[] = {"01", "02", "03", "04", "05"};
  // The seed does not depend on count, so within one build a shorter list is the beginning of a
  // longer one.
  QRandomGenerator random(2023);
  QByteArray answer = "{\"data\":[";
  for (int i = 0; i < count; ++i) {
    const int distance = distances[random.bounded(6)];
    // Years run from 2015 to 2024. Days stop at 28, which every month has, so no date is invalid.
    const QByteArray date = QStringLiteral("%1/%2/%3")
                                .arg(2015 + random.bounded(10))
                                .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
                                .toLatin1();
    if (i > 0) answer += ',';
    // The lap count follows from the distance, 1 for 50 m and 30 for 1500 m, and a newly drawn
    // seed varies the splits from row to row.
    answer += row(date.constData(), kinds[random.bounded(3)], styles[random.bounded(5)], distance,
                  splits(distance / 50, 28, 33, random.generate()), "swim-" + QByteArray::number(i));
  }
  return answer + "]}";
}

}  // namespace mirlo::test
