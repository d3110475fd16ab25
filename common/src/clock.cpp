#include "mirlo/clock.h"

#include <QtCore/QTimer>

#include <qcoro/qcorosignal.h>

namespace mirlo {
namespace {
Clock* installed = nullptr;

// Completes the awaiting coroutine when fired; lives on the awaiting frame.
class Wakeup : public QObject {
  Q_OBJECT
signals:
  void fired();
};
}  // namespace

Clock& Clock::instance() {
  static SystemClock system;
  return installed ? *installed : system;
}

void Clock::setInstance(Clock* clock) { installed = clock; }

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay) {
  Wakeup wakeup;
  callAfter(delay, &wakeup, [&wakeup] { emit wakeup.fired(); });
  co_await qCoro(&wakeup, &Wakeup::fired);
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

void SystemClock::callAfter(std::chrono::milliseconds delay, QObject* context,
                            std::function<void()> action) {
  if (context) {
    QTimer::singleShot(delay, context, std::move(action));
  } else {
    QTimer::singleShot(delay, std::move(action));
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

#include "clock.moc"
