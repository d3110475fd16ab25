// SPDX-License-Identifier: GPL-3.0-or-later
// The home controller's seeUser callback, which the sign-in and settings pages are handed: it
// takes whether somebody is signed in now.
#pragma once

#include <QtQml/QJSValue>

#include <functional>

namespace mirlo {

// The callback as the pages hold it.
using SeeUser = std::function<void(bool signedIn)>;

// Wraps a JavaScript function(bool) handed over by QML; an empty callback when it is none.
SeeUser seeUserFromJs(const QJSValue& function);

}  // namespace mirlo
