// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in user's Firebase ID token, from the identity platform the sign-in flows use.
#pragma once

#include <QtCore/QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace mirlo {

// Nothing while nobody is signed in; throws when the identity platform cannot give a token.
using IdTokenSource = std::function<QCoro::Task<std::optional<QString>>(bool forceRefresh)>;

// The current user's token from SignInPlatform::auth(): the held one unless forceRefresh.
QCoro::Task<std::optional<QString>> currentIdToken(bool forceRefresh);

// What the screens ask: currentIdToken, unless a test installed its own source (an empty one
// puts currentIdToken back).
IdTokenSource screensIdTokenSource();
void setScreensIdTokenSource(IdTokenSource source);

}  // namespace mirlo
