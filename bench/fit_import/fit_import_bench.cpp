// SPDX-License-Identifier: GPL-3.0-or-later
// The watch import's work and memory for the files crafted to cost the most, each at the
// largest size the reader's caps admit (and past them, where the reader must refuse early),
// beside a real-sized practice. Each file is read in a process of its own, so that its peak
// memory is its own: the read and import alone (what runs beside the window), then the whole
// import page's state until it shows the file. Prints figures; it is not a test.
#include "crafted_files.h"
#include "fit_import/fit_import_state.h"
#include "fit_import/prepared_swim.h"

#include <mirlo/fit/reader.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace mirlo;
namespace craft = fit::test;

struct Shape {
  const char* name;
  std::function<std::vector<std::uint8_t>()> write;
};

QString outcomeOf(const PreparedSwim& prepared) {
  if (prepared.problem)
    return QStringLiteral("refused: %1").arg(prepared.refusal.isEmpty() ? QStringLiteral("no pool swim") : prepared.refusal);
  std::size_t lengths = 0;
  for (const SwimInterval& interval : prepared.swim.intervals) lengths += interval.lengths.size();
  return QStringLiteral("%1 intervals, %2 lengths").arg(prepared.swim.intervals.size()).arg(lengths);
}

// In the child: the milliseconds of the work, and what it gave.
void measure(const std::vector<std::uint8_t>& bytes, bool wholePage, int argc, char** argv) {
  QElapsedTimer timer;
  if (!wholePage) {
    timer.start();
    const PreparedSwim prepared = prepareSwim(fit::readPoolSwim(bytes));
    std::printf("%9.1f ms  %s", timer.nsecsElapsed() / 1e6, qPrintable(outcomeOf(prepared)));
    return;
  }
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("mirlo.*=false"));
  QTemporaryFile file;
  if (!file.open() || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
    std::abort();
  file.flush();
  FitImportState state;
  QEventLoop loop;
  QObject::connect(&state, &FitImportState::readingChanged, &loop, [&] { if (!state.reading()) loop.quit(); });
  timer.start();
  state.setFile(QUrl::fromLocalFile(file.fileName()));
  loop.exec();
  std::printf("%9.1f ms  %d interval rows, %lld length rows", timer.nsecsElapsed() / 1e6, int(state.intervals().size()),
              qlonglong(state.lengths().size()));
}

void run(const Shape& shape, bool wholePage, int argc, char** argv) {
  const std::vector<std::uint8_t> bytes = shape.write();
  std::printf("%-44s %9.1f KiB  %-5s", shape.name, bytes.size() / 1024.0, wholePage ? "page" : "read");
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    measure(bytes, wholePage, argc, argv);
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  std::printf("  peak %6.1f MB%s\n", usage.ru_maxrss / 1024.0, WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  using fit::kMaxLaps, fit::kMaxLengths;
  const std::size_t lotsOfBytes = fit::kMaxFileSize - 1024;
  const std::vector<Shape> shapes{
      {"two-hour practice (40 x 150 m, 7,200 records)", [] { return craft::twoHourPractice(); }},
      {"laps naming the same lengths (caps)", [] { return craft::lapsNamingTheSameLengths(kMaxLaps, kMaxLengths); }},
      {"laps and lengths matching nothing (caps)", [] { return craft::lapsAndLengthsMatchingNothing(kMaxLaps, kMaxLengths); }},
      {"one interval of every length (cap)", [] { return craft::oneLongInterval(kMaxLengths); }},
      {"one-byte lengths (cap)", [] { return craft::oneByteLengths(kMaxLengths); }},
      {"one-byte lengths (16 MiB, past the cap)", [=] { return craft::oneByteLengths(lotsOfBytes); }},
      {"messages of 255 empty fields (16 MiB)", [=] { return craft::messagesOfEmptyFields(lotsOfBytes); }},
  };
  std::printf("%-44s %13s  %-5s %9s\n", "file", "size", "what", "time");
  for (const Shape& shape : shapes)
    for (bool wholePage : {false, true}) run(shape, wholePage, argc, argv);
  return 0;
}
