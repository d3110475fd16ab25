// SPDX-License-Identifier: GPL-3.0-or-later
// The four sign-in flows of the sign-in page. Each one ends, successfully or not, without handing
// anything to its caller: success shows only as the identity platform's current user, and every
// failure ends in exactly one debug-log line. Flows keep nothing between calls and may overlap.
#pragma once

#include <qcoro/qcorotask.h>

namespace mirlo {

// The identity platform's built-in Microsoft provider and the two OpenID Connect providers as
// they are configured in the Firebase project.
inline constexpr char kMicrosoftProviderId[] = "microsoft.com";
inline constexpr char kLineProviderId[] = "oidc.line";
inline constexpr char kKakaoProviderId[] = "oidc.kakao";

QCoro::Task<> signInWithGoogle();
QCoro::Task<> signInWithMicrosoft();
QCoro::Task<> signInWithLINE();
QCoro::Task<> signInWithKakao();

}  // namespace mirlo
