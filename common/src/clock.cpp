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

// A bounded wait: the first of the task's end and the limit resumes the waiting coroutine, once.
struct FirstOfTwo {
  std::coroutine_handle<> waiting;
  bool decided = false;

  void decide() {
    if (decided) return;
    decided = true;
    if (waiting) waiting.resume();
  }
};

class FirstOfTwoAwaiter {
public:
  explicit FirstOfTwoAwaiter(std::shared_ptr<FirstOfTwo> race) : race_(std::move(race)) {}
  bool await_ready() const noexcept { return race_->decided; }
  void await_suspend(std::coroutine_handle<> waiting) { race_->waiting = waiting; }
  void await_resume() const noexcept {}

private:
  std::shared_ptr<FirstOfTwo> race_;
};

// Shares the race with the waiting coroutine, so that a task ending after the wait is over
// still finds it.
QCoro::Task<> decideAtEnd(QCoro::Task<> task, std::shared_ptr<FirstOfTwo> race) {
  try {
    co_await std::move(task);
  } catch (...) {
  }
  race->decide();
}
}  // namespace

Clock& Clock::instance() {
  static SystemClock system;
  return installed ? *installed : system;
}

void Clock::setInstance(Clock* clock) { installed = clock; }

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay) {
  co_await SleepAwaiter(*this, delay);
}

QCoro::Task<> Clock::waitAtMost(std::chrono::milliseconds limit, QCoro::Task<> task) {
  const auto race = std::make_shared<FirstOfTwo>();
  [[maybe_unused]] QCoro::Task<> following = decideAtEnd(std::move(task), race);
  // The limit goes with this frame: once the wait is over it never fires.
  const auto guard = std::make_shared<QObject>();
  if (!race->decided) callAfter(limit, guard.get(), [race] { race->decide(); });
  co_await FirstOfTwoAwaiter(race);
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
