// SPDX-License-Identifier: GPL-3.0-or-later
// The Firebase project registration the application uses: the web registration of the
// project, the same record on every platform. Its values are fixed when the application is built.
#pragma once

#include <mirlo/firebase/firebase_options.h>

namespace mirlo {

class DefaultFirebaseOptions {
public:
  static const firebase::FirebaseOptions& currentPlatform();
};

}  // namespace mirlo
