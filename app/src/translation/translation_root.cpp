// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/translation_root.h"

#include "translation/toolkit_localization.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

namespace mirlo {
namespace {

// Returns a reference to the pointer so that create() can assign through it; null until then.
TranslationProvider*& root() {
  static TranslationProvider* provider = nullptr;
  return provider;
}

}  // namespace

const Translations& currentTexts() { return *LocaleSettings::instance().currentTranslations(); }

TranslationProvider& TranslationRoot::create(LocaleSettings& settings, QQmlEngine* engine) {
  // The first call fixes both settings and engine; later calls ignore their arguments.
  if (root()) return *root();
  // Lives as long as the process, like the root it stands for.
  root() = new TranslationProvider(settings);
  // The connection lasts as long as the provider and may outlive the engine; the QPointer then
  // turns null and apply() skips the retranslation.
  const auto localiseToolkit = [engine = QPointer<QQmlEngine>(engine)] {
    ToolkitLocalization::instance().apply(root()->locale().toQLocale(), engine.data());
  };
  QObject::connect(root(), &TranslationProvider::translationsChanged, root(), localiseToolkit);
  // The signal reports only later changes, so the starting language is applied here by hand.
  localiseToolkit();
  return *root();
}

TranslationProvider& TranslationRoot::provider() {
  return root() ? *root() : create(LocaleSettings::instance(), nullptr);
}

TranslationProvider* TranslationProviderForeign::create(QQmlEngine* engine, QJSEngine*) {
  return root() ? root() : &TranslationRoot::create(LocaleSettings::instance(), engine);
}

}  // namespace mirlo
