// SPDX-License-Identifier: GPL-3.0-or-later
// Firebase core plug-in: owns the default Firebase application instance of the process.
// The host registers it; the application finds it through the engine with findPlugin<FirebaseCore>().
#pragma once

#include <mirlo/engine.h>
#include <mirlo/firebase/firebase_app.h>

#include <QtCore/QObject>

#include <qcoro/qcorotask.h>

#if defined(_WIN32) && !defined(MIRLO_PLUGIN_STATIC)
#if defined(MIRLO_FIREBASE_CORE_PLUGIN_BUILDING)
#define MIRLO_FIREBASE_CORE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define MIRLO_FIREBASE_CORE_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define MIRLO_FIREBASE_CORE_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace mirlo::plugins {

inline constexpr char kFirebaseCorePluginName[] = "firebase_core";

class MIRLO_FIREBASE_CORE_PLUGIN_EXPORT FirebaseCore : public QObject {
  Q_OBJECT

public:
  static constexpr const char* kPluginName = kFirebaseCorePluginName;

  // Initialises the default application instance with options and returns it. Calling again
  // with the same options returns the same instance; other options fail with DUPLICATE_APP,
  // invalid ones with INVALID_OPTIONS (FirebaseException).
  virtual QCoro::Task<firebase::FirebaseApp*> initializeApp(firebase::FirebaseOptions options) = 0;

  // The default application instance; nullptr until initializeApp has completed.
  virtual firebase::FirebaseApp* defaultApp() const = 0;

protected:
  using QObject::QObject;
};

}  // namespace mirlo::plugins

extern "C" MIRLO_FIREBASE_CORE_PLUGIN_EXPORT void FirebaseCorePluginRegister(
    MirloPluginRegistrarRef registrar);  // publishes a FirebaseCore
