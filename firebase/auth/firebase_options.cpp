/*
 * Converts the build configuration's UTF-8 constants into one options record, built on the first
 * call (once, even when several threads race to it) and handed out by reference afterwards.
 */
#include "firebase_options.h"

#include <mirlo/build_config.h>

const mirlo::firebase::FirebaseOptions& DefaultFirebaseOptions::currentPlatform() {
  static const mirlo::firebase::FirebaseOptions web{
      QString::fromUtf8(mirlo::config::FIREBASE_API_KEY),
      QString::fromUtf8(mirlo::config::FIREBASE_APP_ID),
      QString::fromUtf8(mirlo::config::FIREBASE_MESSAGING_SENDER_ID),
      QString::fromUtf8(mirlo::config::FIREBASE_PROJECT_ID),
      QString::fromUtf8(mirlo::config::FIREBASE_AUTH_DOMAIN),
      QString::fromUtf8(mirlo::config::FIREBASE_STORAGE_BUCKET),
  };
  return web;
}
