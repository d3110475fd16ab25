// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/default_firebase_options.h"

#include <mirlo/build_config.h>

namespace mirlo {

// Converts the build-time Firebase constants into a single options record. It is built on the
// first call, and later calls return a reference to that same object instead of converting again.
const firebase::FirebaseOptions& DefaultFirebaseOptions::currentPlatform() {
  static const firebase::FirebaseOptions options{
      QString::fromUtf8(config::FIREBASE_API_KEY),
      QString::fromUtf8(config::FIREBASE_APP_ID),
      QString::fromUtf8(config::FIREBASE_MESSAGING_SENDER_ID),
      QString::fromUtf8(config::FIREBASE_PROJECT_ID),
      QString::fromUtf8(config::FIREBASE_AUTH_DOMAIN),
      QString::fromUtf8(config::FIREBASE_STORAGE_BUCKET),
  };
  return options;
}

}  // namespace mirlo
