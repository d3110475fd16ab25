// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/startup.h"

#include <mirlo/debug_log.h>

#include <exception>

namespace mirlo {
namespace {

// Runs start-up in a fixed order, from toolkit bindings and locale through Firebase and Google
// sign-in to the root. An exception from either awaited step is logged through describe and the
// sequence goes on; one from another step is not caught here.
QString describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

// steps is held by reference across the awaits, so it must outlive the task.
QCoro::Task<> runMain(StartupSteps& steps) {
  steps.initializeToolkitBindings();
  steps.useDeviceLocale();
  // co_await cannot sit inside a catch block, so the error is carried out of it.
  std::exception_ptr failure;
  try {
    co_await steps.initializeFirebase(DefaultFirebaseOptions::currentPlatform());
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) debugLog(QStringLiteral("Firebase initialisation failed: ") + describe(failure));
  // Cleared so that a Firebase failure is not logged again as a sign-in failure.
  failure = nullptr;
  try {
    co_await steps.registerGoogleSignIn();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) debugLog(QStringLiteral("Google sign-in registration failed: ") + describe(failure));
  steps.takeLocaleSettings();
  steps.createRoot();
  if (!steps.mountRoot()) debugLog(QStringLiteral("The root could not be mounted"));
}

}  // namespace mirlo
