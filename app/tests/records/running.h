// SPDX-License-Identifier: GPL-3.0-or-later
// A task the test lets run by itself and looks at later: done, its value or its exception.
#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace mirlo::test {

template <typename T>
struct Running {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;

  // True when the task threw an E.
  template <typename E>
  bool threw() const {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const E&) {
      return true;
    } catch (...) {
    }
    return false;
  }
};

namespace detail {
template <typename T>
QCoro::Task<> follow(QCoro::Task<T> task, std::shared_ptr<Running<T>> running) {
  try {
    running->value = co_await std::move(task);
  } catch (...) {
    running->error = std::current_exception();
  }
  running->done = true;
}
}  // namespace detail

template <typename T>
std::shared_ptr<Running<T>> start(QCoro::Task<T> task) {
  auto running = std::make_shared<Running<T>>();
  [[maybe_unused]] QCoro::Task<> following = detail::follow(std::move(task), running);
  return running;
}

}  // namespace mirlo::test
