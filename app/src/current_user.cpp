// SPDX-License-Identifier: GPL-3.0-or-later
#include "current_user.h"

namespace mirlo {
namespace {

// Keeps one process-wide question; present() tests it for emptiness first, since calling an empty
// std::function throws.
std::function<bool()>& source() {
  static std::function<bool()> question;
  return question;
}

}  // namespace

bool CurrentUser::present() { return source() && source()(); }

void CurrentUser::setSource(std::function<bool()> question) { source() = std::move(question); }

}  // namespace mirlo
