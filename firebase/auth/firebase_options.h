// The application's Firebase project configuration, fixed when the application is built.
#pragma once

#include <mirlo/firebase/firebase_options.h>

struct DefaultFirebaseOptions {
  // The project's web registration, whatever platform the application runs on: the same record
  // on every call.
  static const mirlo::firebase::FirebaseOptions& currentPlatform();
};
