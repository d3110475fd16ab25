// SPDX-License-Identifier: GPL-3.0-or-later
// The insights page with a number of swims (the backend answers at once, points included): time
// from pressing its button in the app bar to the first frame that shows the bests table, on the
// clock and in processor time of the process (steadier on a machine shared with other work).
//   mirlo_bench_insights_page <swims>
#include "fake_backend.h"
#include "fakes.h"
#include "sample_swims.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include <cstdio>
#include <ctime>

using namespace mirlo;

namespace {

void waitForVisible(QQuickItem* root, const char* name) {
  QQuickItem* item = nullptr;
  while (!(item = test::findItem(root, QLatin1String(name))) || !item->isVisible())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double cpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int swims = argc > 1 ? std::atoi(argv[1]) : 10000;
  test::FakeBackend backend;
  backend.lists.automaticAnswer = QString::fromUtf8(test::generatedListAnswer(swims));
  backend.points.automaticAnswer = QStringLiteral(R"({"response":523}|{"response":611})");
  test::FakeTokens tokens;
  test::installSignedIn(backend, tokens);

  auto view = test::showApp();
  if (!view) return 1;
  // The personal list is in and drawn before the page opens.
  waitForVisible(view->rootObject(), "raceListView");
  QTest::qWait(500);

  QElapsedTimer clock;
  clock.start();
  const double cpuStart = cpuMs();
  test::click(test::findItem(view->rootObject(), QStringLiteral("insightsButton")));
  waitForVisible(view->rootObject(), "bestRow0");
  bool swapped = false;
  QObject::connect(view.get(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
  view->update();
  while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  std::printf("swims: %d  first frame of the insights page: %lld ms  (processor: %.0f ms)\n", swims,
              static_cast<long long>(clock.elapsed()), cpuMs() - cpuStart);
  return 0;
}
