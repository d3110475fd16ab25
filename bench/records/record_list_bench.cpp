// SPDX-License-Identifier: GPL-3.0-or-later
// Building the three tab lists from a 10,000-row list answer (decode, check, sort, split)
// beside a bare QJsonDocument::fromJson of the same body, in the same run: the median of
// several rounds of each, the rounds of all measures taken in turn so that a busy machine
// slows them alike, and their ratio.
#include "records/record_list.h"
#include "sample_swims.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median time in milliseconds of each piece of work over the rounds.
std::vector<double> medianMs(int rounds, const std::vector<std::function<void()>>& works) {
  std::vector<std::vector<double>> times(works.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t work = 0; work < works.size(); ++work) {
      QElapsedTimer timer;
      timer.start();
      works[work]();
      times[work].push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& measured : times) {
    std::sort(measured.begin(), measured.end());
    medians.push_back(measured[measured.size() / 2]);
  }
  return medians;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = 31;
  const QByteArray body = mirlo::test::generatedListAnswer(rows);
  // The page gets the answer as text.
  const QString text = QString::fromUtf8(body);
  const QList<mirlo::RecordRow> decoded = *mirlo::decodeRecordList(body);
  std::size_t sink = 0;
  const std::vector<double> medians = medianMs(rounds, {
      [&] { sink += QJsonDocument::fromJson(body).object().size(); },
      [&] {
        const mirlo::KindLists lists = mirlo::splitByKind(*mirlo::decodeRecordList(text.toUtf8()));
        sink += lists.race.size() + lists.practice.size() + lists.other.size();
      },
      // Where the time goes: decoding and checking the rows, then sorting and splitting them.
      [&] { sink += mirlo::decodeRecordList(text.toUtf8())->size(); },
      [&] { sink += mirlo::splitByKind(decoded).race.size(); },
  });
  std::printf("list answer: %d rows, %.1f KiB\n", rows, body.size() / 1024.0);
  std::printf("QJsonDocument::fromJson:                %6.2f ms (median of %d)\n", medians[0], rounds);
  std::printf("tab lists (decode, check, sort, split): %6.2f ms (median of %d)\n", medians[1], rounds);
  std::printf("  of which decode and check %.2f ms, sort and split %.2f ms\n", medians[2], medians[3]);
  std::printf("ratio: %.2f (target <= 1.5)\n", medians[1] / medians[0]);
  return sink == 0;
}
