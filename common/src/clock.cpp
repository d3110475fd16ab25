// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/clock.h"

#include <QtCore/QTimer>

#include <coroutine>
#include <memory>

namespace mirlo {
namespace {
Clock* installed = nullptr;

// Resumes the awaiting coroutine from the clock's callback. The guard lives in the coroutine
// frame, so a frame destroyed while waiting cancels the callback instead of resuming it.
class SleepAwaiter {
public:
  SleepAwaiter(Clock& clock, std::chrono::milliseconds delay) : clock_(clock), delay_(delay) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    clock_.callAfter(delay_, guard_.get(), [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}

private:
  Clock& clock_;
  std::chrono::milliseconds delay_;
  std::shared_ptr<QObject> guard_ = std::make_shared<QObject>();
};
}  // namespace

Clock& Clock::instance() {
  static SystemClock system;
  return installed ? *installed : system;
}

void Clock::setInstance(Clock* clock) { installed = clock; }

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay) {
  co_await SleepAwaiter(*this, delay);
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

void SystemClock::callAfter(std::chrono::milliseconds delay, QObject* context,
                            std::function<void()> action) {
  // Every wait here is one of fixed seconds (a lap's 5 s, a toast's 2 s, a time limit). Qt
  // makes a wait of 2 s or more a coarse timer, which may fire 5 % early: a precise one never
  // fires before its time.
  if (context) {
    QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(action));
  } else {
    QTimer::singleShot(delay, Qt::PreciseTimer, std::move(action));
  }
}

ManualClock::ManualClock(QDateTime start) : now_(std::move(start)) {}

QDateTime ManualClock::now() const { return now_; }

void ManualClock::callAfter(std::chrono::milliseconds delay, QObject* context,
                            std::function<void()> action) {
  pending_.emplace(now_.addMSecs(delay.count()),
                   Pending{QPointer<QObject>(context), context != nullptr, std::move(action)});
}

void ManualClock::advance(std::chrono::milliseconds by) {
  const QDateTime target = now_.addMSecs(by.count());
  while (!pending_.empty() && pending_.begin()->first <= target) {
    auto node = pending_.extract(pending_.begin());
    now_ = node.key();
    Pending& due = node.mapped();
    if (!due.hasContext || due.context) {
      due.action();
    }
  }
  now_ = target;
}

int ManualClock::pending() const { return static_cast<int>(pending_.size()); }

}  // namespace mirlo
