// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/clock.h"

#include <QtTest/QtTest>

#include <optional>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

class ClockTest : public QObject {
  Q_OBJECT
private slots:
  void manualClockRunsDueActionsInTimeOrder() {
    mirlo::ManualClock clock;
    QStringList ran;
    clock.callAfter(300ms, nullptr, [&] { ran << "300"; });
    clock.callAfter(100ms, nullptr, [&] { ran << "100"; });
    clock.callAfter(200ms, nullptr, [&] {
      ran << "200";
      // Scheduled while advancing: falls due within the same advance.
      clock.callAfter(50ms, nullptr, [&] { ran << "250"; });
    });
    clock.advance(99ms);
    QVERIFY(ran.isEmpty());
    clock.advance(201ms);
    QCOMPARE(ran, QStringList({"100", "200", "250", "300"}));
    QCOMPARE(clock.pending(), 0);
  }

  void actionOfADestroyedContextIsDropped() {
    mirlo::ManualClock clock;
    bool ran = false;
    auto* context = new QObject;
    clock.callAfter(10ms, context, [&] { ran = true; });
    delete context;
    clock.advance(1s);
    QVERIFY(!ran);
  }

  void sleepCompletesOnlyWhenTheInstalledClockReachesItsEnd() {
    mirlo::ManualClock clock;
    mirlo::ScopedClock installed(clock);
    const QDateTime start = clock.now();
    bool done = false;
    // The coroutine lambda must outlive its task: its captures live in the closure.
    auto body = [&]() -> QCoro::Task<> {
      co_await mirlo::Clock::instance().sleep(5s);
      done = true;
    };
    auto task = body();
    clock.advance(4999ms);
    QVERIFY(!done);
    clock.advance(1ms);
    QVERIFY(done);
    QCOMPARE(start.msecsTo(clock.now()), 5000);
  }

  // A bounded wait ends with its task or at its limit, whichever comes first; a task that ends
  // after the limit changes nothing, and one that fails ends the wait as if it had succeeded.
  void waitAtMost_data() {
    QTest::addColumn<int>("taskMs");  // negative: the task fails at once
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<int>("endsAtMs");
    QTest::newRow("the task ends first") << 2000 << 5000 << 2000;
    QTest::newRow("the limit comes first") << 10000 << 5000 << 5000;
    QTest::newRow("the task fails at once") << -1 << 5000 << 0;
  }

  void waitAtMost() {
    QFETCH(int, taskMs);
    QFETCH(int, limitMs);
    QFETCH(int, endsAtMs);
    mirlo::ManualClock clock;
    mirlo::ScopedClock installed(clock);
    const QDateTime start = clock.now();
    QList<qint64> endedAt;
    auto task = [&]() -> QCoro::Task<> {
      if (taskMs < 0) throw std::runtime_error("the task failed");
      co_await clock.sleep(std::chrono::milliseconds(taskMs));
    };
    auto body = [&]() -> QCoro::Task<> {
      co_await clock.waitAtMost(std::chrono::milliseconds(limitMs), task());
      endedAt << start.msecsTo(clock.now());
    };
    auto waiting = body();
    clock.advance(1min);
    QCOMPARE(endedAt, QList<qint64>{endsAtMs});
  }

  void systemClockSleepsForReal() {
    QElapsedTimer timer;
    timer.start();
    bool done = false;
    auto body = [&]() -> QCoro::Task<> {
      co_await mirlo::Clock::instance().sleep(50ms);
      done = true;
    };
    auto task = body();
    QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
    QVERIFY(timer.elapsed() >= 45);
  }

  // A wait of whole seconds is never cut short. Qt makes a wait of 2 s or more coarse unless
  // told otherwise, and a coarse timer wakes at a whole second of the monotonic clock when one
  // lies within 5 % of its end: a wait begun 30 ms after a whole second would end 30 ms early.
  void systemClockNeverWakesEarly() {
    using Steady = std::chrono::steady_clock;
    const auto second = std::chrono::floor<std::chrono::seconds>(Steady::now().time_since_epoch());
    std::this_thread::sleep_until(Steady::time_point(second + 1s + 30ms));
    const Steady::time_point start = Steady::now();
    std::optional<Steady::duration> waited;
    mirlo::SystemClock().callAfter(2s, nullptr, [&] { waited = Steady::now() - start; });
    QTRY_VERIFY_WITH_TIMEOUT(waited, 5000);
    QVERIFY2(*waited >= 2s, qPrintable(QString::number(std::chrono::duration<double>(*waited).count())));
  }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "test_clock.moc"
