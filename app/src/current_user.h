// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the identity platform (the Firebase Authentication client of the default application
// instance) has a signed-in user. Start-up connects it to the real client; tests set their own.
#pragma once

#include <functional>

namespace mirlo {

class CurrentUser {
public:
  static bool present();
  // Installs the question to ask; an empty function means nobody is ever signed in.
  static void setSource(std::function<bool()> source);
};

}  // namespace mirlo
