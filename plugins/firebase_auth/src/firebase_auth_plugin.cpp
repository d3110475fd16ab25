// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/plugins/firebase_auth.h"

#include <qcoro/qcorosignal.h>

#include <memory>

namespace mirlo::plugins {
namespace {

// Owns the client through auth_, so the raw pointers that initialize and instance return are valid
// only while the plug-in lives.
class FirebaseAuthPlugin final : public FirebaseAuthentication {
  Q_OBJECT

public:
  // app is held by reference across the suspensions, so the caller has to keep it alive until the
  // task ends.
  QCoro::Task<firebase::FirebaseAuth*> initialize(const firebase::FirebaseApp& app,
                                                  firebase::AuthEndpoints endpoints) override {
    // A second caller waits for the first one's client instead of making another.
    if (initializing_) co_await qCoro(this, &FirebaseAuthPlugin::initialized);
    if (auth_) co_return auth_.get();
    initializing_ = true;
    try {
      auth_ = co_await firebase::FirebaseAuth::create(app, std::move(endpoints));
    } catch (...) {
      // Cleared before the signal: a woken caller finds auth_ empty, goes on to its own attempt
      // and sets the flag again, which clearing afterwards could undo.
      initializing_ = false;
      emit initialized();
      throw;
    }
    initializing_ = false;
    emit initialized();
    co_return auth_.get();
  }

  firebase::FirebaseAuth* instance() const override { return auth_.get(); }

signals:
  void initialized();

private:
  bool initializing_ = false;
  std::unique_ptr<firebase::FirebaseAuth> auth_;
};

}  // namespace
}  // namespace mirlo::plugins

extern "C" void FirebaseAuthPluginRegister(MirloPluginRegistrarRef registrar) {
  QObject* plugin = new mirlo::plugins::FirebaseAuthPlugin;
  MirloPluginRegistrarPublish(registrar, plugin,
                              [](void* instance) { delete static_cast<QObject*>(instance); });
}

#include "firebase_auth_plugin.moc"
