// SPDX-License-Identifier: GPL-3.0-or-later
// The personal page with a number of swims (the backend answers at once): time from creating
// the window to the first frame that shows the lists, then the card items that exist after
// scrolling the first tab to its end, and the process's peak memory.
//   mirlo_bench_personal_page <swims>
#include "fake_backend.h"
#include "fakes.h"
#include "sample_swims.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include <cstdio>

using namespace mirlo;

namespace {

double peakMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return -1;
}

int countCards(QQuickItem* item) {
  int cards = item->objectName().startsWith(QLatin1String("recordCard")) ? 1 : 0;
  for (QQuickItem* child : item->childItems()) cards += countCards(child);
  return cards;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int swims = argc > 1 ? std::atoi(argv[1]) : 10000;
  test::FakeBackend backend;
  backend.lists.automaticAnswer = QString::fromUtf8(test::generatedListAnswer(swims));
  test::FakeTokens tokens;
  test::installSignedIn(backend, tokens);

  QElapsedTimer clock;
  clock.start();
  auto view = test::showApp();
  if (!view) return 1;
  QQuickItem* list = nullptr;
  while (!(list = test::findItem(view->rootObject(), QStringLiteral("raceListView"))) || !list->isVisible())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  bool swapped = false;
  QObject::connect(view.get(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
  view->update();
  while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const qint64 firstFrame = clock.elapsed();

  const int before = countCards(view->rootObject());
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  QTest::qWait(500);
  const int atEnd = countCards(view->rootObject());
  std::printf("swims: %d  first frame of the lists: %lld ms  cards: %d at the top, %d at the end  peak memory: %.1f MiB\n",
              swims, static_cast<long long>(firstFrame), before, atEnd, peakMiB());
  return 0;
}
