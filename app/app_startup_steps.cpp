#include "app_startup_steps.h"

#include "src/module_registration.h"
#include "src/platform_services.h"
#include "src/theme.h"
#include "src/translation_root.h"

#include <mirlo/app_interface.h>
#include <mirlo/key_value_store.h>

#include <stdexcept>

namespace mirlo {

void AppStartupSteps::initializeToolkitBindings() {
  registerMirloModule(engine::qmlEngine(engine_));
  // The colours follow the system's light/dark setting through the system colour reader.
  Theme::instance().follow(plugins::findSystemColors(engine_));
}

void AppStartupSteps::useDeviceLocale() { LocaleSettings::instance().useDeviceLocale(); }

QCoro::Task<> AppStartupSteps::initializeFirebase(const FirebaseOptions&) { co_return; }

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
