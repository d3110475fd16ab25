// SPDX-License-Identifier: GPL-3.0-or-later
// An object made, destroyed and made anew in one and the same memory, as the allocator may do
// with the next screen's state: a late answer meant for the first one must not reach the next.
// Well defined where a dangling pointer is not, so any build sees such an answer land.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace mirlo::test {

template <typename T>
class SamePlace {
public:
  SamePlace() = default;
  SamePlace(const SamePlace&) = delete;
  SamePlace& operator=(const SamePlace&) = delete;
  ~SamePlace() { destroy(); }

  // Destroys the object there, if any, and makes a new one in its place.
  template <typename... Args>
  T& make(Args&&... args) {
    destroy();
    object_ = new (memory_) T(std::forward<Args>(args)...);
    return *object_;
  }

  void destroy() {
    if (object_) object_->~T();
    object_ = nullptr;
  }

private:
  alignas(T) std::byte memory_[sizeof(T)];
  T* object_ = nullptr;
};

}  // namespace mirlo::test
