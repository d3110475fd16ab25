// SPDX-License-Identifier: GPL-3.0-or-later
// Firebase Authentication plug-in: owns the identity platform client of the default Firebase
// application instance. The host registers it; the application finds it through the engine
// with findPlugin<FirebaseAuthentication>().
#pragma once

#include <mirlo/engine.h>
#include <mirlo/firebase/firebase_auth.h>

#include <QtCore/QObject>

#include <qcoro/qcorotask.h>

#if defined(_WIN32) && !defined(MIRLO_PLUGIN_STATIC)
#if defined(MIRLO_FIREBASE_AUTH_PLUGIN_BUILDING)
#define MIRLO_FIREBASE_AUTH_PLUGIN_EXPORT __declspec(dllexport)
#else
#define MIRLO_FIREBASE_AUTH_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define MIRLO_FIREBASE_AUTH_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace mirlo::plugins {

inline constexpr char kFirebaseAuthPluginName[] = "firebase_auth";

class MIRLO_FIREBASE_AUTH_PLUGIN_EXPORT FirebaseAuthentication : public QObject {
  Q_OBJECT

public:
  static constexpr const char* kPluginName = kFirebaseAuthPluginName;

  // Makes the client of the default application instance, talking to the given REST
  // endpoints, and brings back the user kept from the last run (no network). Later calls
  // return the same client.
  virtual QCoro::Task<firebase::FirebaseAuth*> initialize(const firebase::FirebaseApp& app,
                                                          firebase::AuthEndpoints endpoints) = 0;

  // The client of the default application instance; nullptr until initialize has completed.
  virtual firebase::FirebaseAuth* instance() const = 0;

protected:
  using QObject::QObject;
};

}  // namespace mirlo::plugins

extern "C" MIRLO_FIREBASE_AUTH_PLUGIN_EXPORT void FirebaseAuthPluginRegister(
    MirloPluginRegistrarRef registrar);  // publishes a FirebaseAuthentication
