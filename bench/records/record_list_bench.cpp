// Building the three tab lists from a 10,000-row list answer (decode, check, sort, split)
// beside a bare QJsonDocument::fromJson of the same body, in the same run: the median of
// several rounds of each, and their ratio.
#include "record_list.h"
#include "sample_swims.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int rounds, const std::function<void()>& work) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = 31;
  const QByteArray body = mirlo::test::generatedListAnswer(rows);
  // The page gets the answer as text.
  const QString text = QString::fromUtf8(body);
  std::size_t sink = 0;
  const double bare = medianMs(rounds, [&] { sink += QJsonDocument::fromJson(body).object().size(); });
  const double tabs = medianMs(rounds, [&] {
    const mirlo::KindLists lists = mirlo::splitByKind(*mirlo::decodeRecordList(text.toUtf8()));
    sink += lists.race.size() + lists.practice.size() + lists.other.size();
  });
  std::printf("list answer: %d rows, %.1f KiB\n", rows, body.size() / 1024.0);
  std::printf("QJsonDocument::fromJson:             %8.2f ms (median of %d)\n", bare, rounds);
  std::printf("tab lists (decode, check, sort, split): %6.2f ms (median of %d)\n", tabs, rounds);
  std::printf("ratio: %.2f (target <= 1.5)\n", tabs / bare);
  return sink == 0;
}
