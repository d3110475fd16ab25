// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_startup_steps.h"

#include "platform/module_registration.h"
#include "platform/out.h"
#include "platform/platform_services.h"
#include "session/firebase_identity.h"
#include "session/session.h"
#include "theme/theme.h"
#include "translation/translation_root.h"

#include <mirlo/app_interface.h>
#include <mirlo/build_config.h>
#include <mirlo/find_plugin.h>
#include <mirlo/firebase/firebase_app.h>
#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/firebase/user.h>
#include <mirlo/sign_in/browser_presenter.h>
#include <mirlo/sign_in/google_sign_in_registration.h>
#include <mirlo/key_value_store.h>
#include <mirlo/plugins/firebase_auth.h>
#include <mirlo/plugins/firebase_core.h>

#include <stdexcept>

namespace mirlo {
namespace {

QUrl rootUrl() { return QUrl(QStringLiteral("qrc:/qt/qml/Mirlo/qml/MyApp.qml")); }

}  // namespace

void AppStartupSteps::initializeToolkitBindings() {
  registerMirloModule(engine::qmlEngine(engine_));
  // The colours follow the system's light/dark setting through the system colour reader.
  Theme::instance().follow(findPlugin<plugins::SystemColors>(engine_));
  // The root's QML (the controls and their style, the first pages) is read on the loader thread
  // while the next steps wait for Firebase and the keychain; it is created only in step 7.
  engine::prepareRoot(engine_, rootUrl());
}

void AppStartupSteps::useDeviceLocale() { LocaleSettings::instance().useDeviceLocale(); }

QCoro::Task<> AppStartupSteps::initializeFirebase(const firebase::FirebaseOptions& options) {
  Session::instance().attach(nullptr);  // nobody is signed in until the identity platform says so
  auto* core = findPlugin<plugins::FirebaseCore>(engine_);
  if (!core) throw std::runtime_error("the \"firebase_core\" plug-in is not registered");
  firebase::FirebaseApp* app = co_await core->initializeApp(options);
  auto* auth = findPlugin<plugins::FirebaseAuthentication>(engine_);
  if (!auth) throw std::runtime_error("the \"firebase_auth\" plug-in is not registered");
  // Named before the co_await: GCC 12 destroys a braced temporary of a co_await twice.
  firebase::AuthEndpoints endpoints{QUrl(QString::fromUtf8(config::IDENTITY_TOOLKIT_URL)),
                                    QUrl(QString::fromUtf8(config::SECURE_TOKEN_URL))};
  // No network is used here: the client only brings back the user kept from the last run.
  co_await auth->initialize(*app, std::move(endpoints));
  Session::instance().attach(std::make_unique<FirebaseIdentity>(auth->instance()));
}

QCoro::Task<> AppStartupSteps::registerGoogleSignIn() {
  // The key-value store is opened first. One that cannot be opened shows later, where it is read
  // (the consent gate) and where log-out clears it; start-up goes on either way.
  if (KeyValueStore* store = PlatformServices::keyValueStore()) co_await store->open();
  sign_in::GoogleSignInRegistration registration;
  registration.clientId = QString::fromUtf8(config::GOOGLE_CLIENT_ID);
  registration.browserPresenter = systemBrowser();
  co_await sign_in::registerGoogleSignIn(std::move(registration));
}

void AppStartupSteps::takeLocaleSettings() { localeSettings_ = &LocaleSettings::instance(); }

void AppStartupSteps::createRoot() {
  TranslationRoot::create(*localeSettings_, engine::qmlEngine(engine_));
}

bool AppStartupSteps::mountRoot() {
  return engine::mountRoot(engine_, rootUrl());
}

}  // namespace mirlo
