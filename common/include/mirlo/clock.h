// SPDX-License-Identifier: GPL-3.0-or-later
// One clock for every wait and every reading of the time, so that tests can replace real
// seconds (toasts, waits between requests, the browser's time limit, token expiry) with a
// clock they move by hand.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>

namespace mirlo {

class Clock {
public:
  virtual ~Clock() = default;

  // The current time in UTC.
  virtual QDateTime now() const = 0;

  // Calls action once after delay, on the calling thread, unless context is gone by then.
  virtual void callAfter(std::chrono::milliseconds delay, QObject* context,
                         std::function<void()> action) = 0;

  // Completes after delay.
  QCoro::Task<> sleep(std::chrono::milliseconds delay);

  // Completes when task does, or after limit if that comes first; a task still running then
  // runs on by itself, and its end changes nothing here. What task throws is dropped.
  QCoro::Task<> waitAtMost(std::chrono::milliseconds limit, QCoro::Task<> task);

  // The process-wide clock: the system clock unless a test installed another one.
  static Clock& instance();
  // Installs clock (not owned) as the process-wide clock; nullptr restores the system clock.
  static void setInstance(Clock* clock);
};

// The real clock, backed by precise QTimers.
class SystemClock final : public Clock {
public:
  QDateTime now() const override;
  void callAfter(std::chrono::milliseconds delay, QObject* context,
                 std::function<void()> action) override;
};

// A clock that only moves when a test advances it.
class ManualClock final : public Clock {
public:
  explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));

  QDateTime now() const override;
  void callAfter(std::chrono::milliseconds delay, QObject* context,
                 std::function<void()> action) override;

  // Moves the time forward, running every action that falls due, in time order.
  void advance(std::chrono::milliseconds by);
  // Number of actions still waiting.
  int pending() const;

private:
  struct Pending {
    QPointer<QObject> context;
    bool hasContext;
    std::function<void()> action;
  };
  QDateTime now_;
  std::multimap<QDateTime, Pending> pending_;
};

// Installs a clock for the lifetime of this object (tests).
class ScopedClock {
public:
  explicit ScopedClock(Clock& clock) { Clock::setInstance(&clock); }
  ~ScopedClock() { Clock::setInstance(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace mirlo
