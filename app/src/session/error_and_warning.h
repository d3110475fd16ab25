// SPDX-License-Identifier: GPL-3.0-or-later
// The one warning the LINE and Kakao sign-ins give: it says that signing in failed and, on
// purpose, nothing about why.
#pragma once

namespace mirlo {

// Writes "Warning:Faild to sign in." to the debug log.
void notifyWarning();

}  // namespace mirlo
