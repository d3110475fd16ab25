// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/plugins/firebase_core.h"

#include <mirlo/firebase/firebase_exception.h>

#include <memory>

namespace mirlo::plugins {
namespace {

// Adds no signals or slots, so it needs no Q_OBJECT; qobject_cast to FirebaseCore works through
// the base.
class FirebaseCorePlugin final : public FirebaseCore {
public:
  QCoro::Task<firebase::FirebaseApp*> initializeApp(firebase::FirebaseOptions options) override {
    if (defaultApp_) {
      if (defaultApp_->options() == options) co_return defaultApp_.get();
      // Thrown inside a coroutine, this reaches whoever awaits the task, not the line that calls
      // initializeApp.
      throw firebase::FirebaseException(
          QString::fromLatin1(firebase::errors::kDuplicateApp),
          QStringLiteral("The default Firebase app already exists with other options."));
    }
    auto app = co_await firebase::FirebaseApp::initializeApp(std::move(options));
    // Another call may have finished first while this one was suspended.
    if (!defaultApp_) defaultApp_ = std::move(app);
    // If another call won, app still owns the spare instance and destroys it when the coroutine
    // ends.
    co_return defaultApp_.get();
  }

  firebase::FirebaseApp* defaultApp() const override { return defaultApp_.get(); }

private:
  std::unique_ptr<firebase::FirebaseApp> defaultApp_;
};

}  // namespace
}  // namespace mirlo::plugins

extern "C" void FirebaseCorePluginRegister(MirloPluginRegistrarRef registrar) {
  // Converted to QObject* first, because the deleter casts the published void* back to exactly
  // that type.
  QObject* plugin = new mirlo::plugins::FirebaseCorePlugin;
  MirloPluginRegistrarPublish(registrar, plugin,
                              [](void* instance) { delete static_cast<QObject*>(instance); });
}
