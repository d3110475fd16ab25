// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/pending_result.h"

#include "platform/remote_failure_log.h"

#include <QtCore/QPointer>

namespace mirlo {

void PendingResult::track(QCoro::Task<QVariant> request, const char* what) {
  running_ = true;
  emit changed();
  // Runs on by itself; QCoro frees the task when it ends.
  [[maybe_unused]] QCoro::Task<> following = follow(std::move(request), what, ++generation_);
}

QCoro::Task<> PendingResult::follow(QCoro::Task<QVariant> request, const char* what, quint64 generation) {
  // The screen may be gone before the answer is in.
  const QPointer<PendingResult> self(this);
  Outcome outcome = Outcome::Value;
  QVariant value;
  try {
    value = co_await std::move(request);
  } catch (...) {
    outcome = Outcome::Failure;
    logRemoteFailure(what, std::current_exception());
  }
  if (self) self->settle(generation, outcome, std::move(value));
}

void PendingResult::settle(quint64 generation, Outcome outcome, QVariant value) {
  if (generation != generation_) return;
  outcome_ = outcome;
  value_ = std::move(value);
  running_ = false;
  emit changed();
  emit settled();
}

}  // namespace mirlo
