// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation_queue.h"

#include <qcoro/qcorosignal.h>

namespace mirlo::sign_in {

OperationQueue::Turn::~Turn() {
  if (!queue_) return;
  ++queue_->serving_;
  emit queue_->handedOn();
}

QCoro::Task<OperationQueue::Turn> OperationQueue::turn() {
  const quint64 ticket = issued_++;
  // Every waiter wakes at each hand-over (queued, from the event loop); only the next one runs.
  while (serving_ != ticket) co_await qCoro(this, &OperationQueue::handedOn);
  co_return Turn(this);
}

}  // namespace mirlo::sign_in
