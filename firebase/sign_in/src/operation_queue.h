// SPDX-License-Identifier: GPL-3.0-or-later
// Runs asynchronous operations on one resource one at a time, in the order they were asked for:
// an operation waits for its turn, holds it while it runs and hands it on when it ends.
#pragma once

#include <QtCore/QObject>

#include <qcoro/qcorotask.h>

#include <utility>

namespace mirlo::sign_in {

class OperationQueue : public QObject {
  Q_OBJECT

public:
  // Held for the length of one operation; dropping it lets the next one start.
  class Turn {
  public:
    explicit Turn(OperationQueue* queue) : queue_(queue) {}
    Turn(Turn&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
    Turn& operator=(Turn&&) = delete;
    ~Turn();

  private:
    OperationQueue* queue_;
  };

  // Completes when every operation that asked before has handed its turn on.
  QCoro::Task<Turn> turn();

signals:
  void handedOn();

private:
  quint64 issued_ = 0;   // turns asked for so far
  quint64 serving_ = 0;  // the turn that may run now
};

}  // namespace mirlo::sign_in
