// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/see_user.h"

namespace mirlo {

// Wraps a JavaScript function in a closure that holds its own copy and ignores the call's result.
SeeUser seeUserFromJs(const QJSValue& function) {
  if (!function.isCallable()) return {};
  return [function](bool signedIn) { QJSValue(function).call({QJSValue(signedIn)}); };
}

}  // namespace mirlo
