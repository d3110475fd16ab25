#include "app_startup_steps.h"

#include "src/current_user.h"
#include "src/module_registration.h"
#include "src/oauth.h"
#include "src/platform_services.h"
#include "src/theme.h"
#include "src/translation_root.h"

#include <mirlo/app_interface.h>
#include <mirlo/build_config.h>
#include <mirlo/firebase/firebase_app.h>
#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/firebase/user.h>
#include <mirlo/plugins/firebase_auth.h>
#include <mirlo/plugins/firebase_core.h>
#include <mirlo/key_value_store.h>

#include <stdexcept>

namespace mirlo {

void AppStartupSteps::initializeToolkitBindings() {
  registerMirloModule(engine::qmlEngine(engine_));
  // The colours follow the system's light/dark setting through the system colour reader.
  Theme::instance().follow(
      static_cast<QObject*>(MirloEngineFindPlugin(engine_, Theme::kSystemColorsPluginName)));
}

void AppStartupSteps::useDeviceLocale() { LocaleSettings::instance().useDeviceLocale(); }

QCoro::Task<> AppStartupSteps::initializeFirebase(const firebase::FirebaseOptions& options) {
  CurrentUser::setSource({});  // nobody is signed in until the identity platform says so
  plugins::FirebaseCore* core = plugins::findFirebaseCore(engine_);
  if (!core) throw std::runtime_error("the \"firebase_core\" plug-in is not registered");
  firebase::FirebaseApp* app = co_await core->initializeApp(options);
  plugins::FirebaseAuthentication* auth = plugins::findFirebaseAuthentication(engine_);
  if (!auth) throw std::runtime_error("the \"firebase_auth\" plug-in is not registered");
  // No network is used here: the client only brings back the user kept from the last run.
  co_await auth->initialize(*app, {QUrl(QString::fromUtf8(config::IDENTITY_TOOLKIT_URL)),
                                   QUrl(QString::fromUtf8(config::SECURE_TOKEN_URL))});
  CurrentUser::setSource([auth] { return auth->instance() && auth->instance()->currentUser(); });
  SignInPlatform::setAuth(auth->instance());  // the sign-in flows and the log-out use it
}

QCoro::Task<> AppStartupSteps::registerGoogleSignIn() {
  KeyValueStore* store = PlatformServices::keyValueStore();
  if (!store) throw std::runtime_error("the key-value store is not installed");
  if (!co_await store->open()) throw std::runtime_error("the key-value store cannot be opened");
}

void AppStartupSteps::takeLocaleSettings() { localeSettings_ = &LocaleSettings::instance(); }

void AppStartupSteps::createRoot() {
  TranslationRoot::create(*localeSettings_, engine::qmlEngine(engine_));
}

bool AppStartupSteps::mountRoot() {
  return engine::mountRoot(engine_, QUrl(QStringLiteral("qrc:/qt/qml/Mirlo/qml/MyApp.qml")));
}

}  // namespace mirlo
