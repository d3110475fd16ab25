// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/error_and_warning.h"

#include <mirlo/debug_log.h>

namespace mirlo {

void notifyWarning() { debugLog(u"Warning:Faild to sign in."); }

}  // namespace mirlo
