// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement behind writing the list answer straight into bytes: the answer for a user
// with 1,000 swims, written as the service does and built as a JSON tree first, timed over
// many rounds. Prints microseconds per answer and the ratio; not a test.
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <cstdio>

#include "list_answer.h"

using mirlo::records::ListedSwim;

namespace {
constexpr int kSwims = 1000;
constexpr int kRounds = 300;

// Swims as the store hands them over: distances from 50 m to 1500 m, splits as stored.
QList<ListedSwim> storedSwims() {
  const int distances[] = {50, 100, 200, 400, 800, 1500};
  QList<ListedSwim> swims;
  for (int i = 0; i < kSwims; ++i) {
    const int distance = distances[i % 6];
    QJsonArray splits;
    for (int lap = 1; lap <= distance / 50; ++lap)
      splits.append(lap * 31.05);
    swims.append(ListedSwim{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("2026/05/17"),
                            QStringLiteral("02"), QStringLiteral("01"), distance,
                            QJsonDocument(splits).toJson(QJsonDocument::Compact)});
  }
  return swims;
}

// The same answer through Qt's JSON classes; the splits are read back from their stored text,
// as a tree needs them as values.
QByteArray treeAnswer(const QList<ListedSwim>& swims) {
  QJsonArray rows;
  for (const ListedSwim& swim : swims)
    rows.append(QJsonArray{swim.date, swim.kind, swim.style, swim.distance,
                           QJsonDocument::fromJson(swim.splitSecondsJson).array(), swim.id});
  return QJsonDocument(QJsonObject{{QStringLiteral("data"), rows}}).toJson(QJsonDocument::Compact);
}

// Microseconds per answer over kRounds; the answer's size goes to bytes.
template <typename Write>
double microsecondsPerAnswer(const QList<ListedSwim>& swims, Write write, qsizetype& bytes) {
  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < kRounds; ++round)
    bytes = write(swims).size();
  return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / kRounds;
}
}  // namespace

int main() {
  const QList<ListedSwim> swims = storedSwims();
  // Both must say the same, or the comparison means nothing.
  if (QJsonDocument::fromJson(mirlo::records::listAnswer(swims)) != QJsonDocument::fromJson(treeAnswer(swims))) {
    std::fprintf(stderr, "the two answers differ\n");
    return 1;
  }
  qsizetype bytes = 0;
  const double direct = microsecondsPerAnswer(swims, mirlo::records::listAnswer, bytes);
  const double tree = microsecondsPerAnswer(swims, treeAnswer, bytes);
  std::printf("list answer, %d swims (%lld bytes): written directly %.0f us, as a JSON tree %.0f us (%.1fx)\n",
              kSwims, static_cast<long long>(bytes), direct, tree, tree / direct);
  return 0;
}
