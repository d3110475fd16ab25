// SPDX-License-Identifier: GPL-3.0-or-later
// The entry routine: prepares the process-wide services in a fixed order, each step finished
// before the next begins, and mounts the root.
#pragma once

#include "platform/default_firebase_options.h"

#include <qcoro/qcorotask.h>

namespace mirlo {

// The seven steps of start-up. The application's own steps are in AppStartupSteps; tests use
// fakes to see the order.
class StartupSteps {
public:
  virtual ~StartupSteps() = default;
  // 1. The toolkit's bindings, so that platform services can be used before the first screen;
  //    the root's QML may be read in the background from here, but nothing is created.
  virtual void initializeToolkitBindings() = 0;
  // 2. The translation catalogue follows the device's locale from here on.
  virtual void useDeviceLocale() = 0;
  // 3. The Firebase client of the default application instance.
  virtual QCoro::Task<> initializeFirebase(const firebase::FirebaseOptions& options) = 0;
  // 4. The desktop Google sign-in client, installed for the whole process.
  virtual QCoro::Task<> registerGoogleSignIn() = 0;
  // 5. The process-wide locale settings.
  virtual void takeLocaleSettings() = 0;
  // 6. The root: the translation provider holding the locale settings, with MyApp below it.
  virtual void createRoot() = 0;
  // 7. Shows the root as the application's view; false when it could not be created.
  virtual bool mountRoot() = 0;
};

// Runs the steps in order, each awaited. A failing Firebase initialisation or sign-in client
// registration (the emulator or the network down, the keychain missing) is written to the debug
// log and start-up goes on, so the user still gets a window.
QCoro::Task<> runMain(StartupSteps& steps);

}  // namespace mirlo
