// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/translations/translation_provider.h>

#include <QtQml/QJSEngine>

namespace mirlo {

TranslationProvider::TranslationProvider(LocaleSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings), published_(settings.currentTranslations()) {
  // A QML singleton made from an existing object would otherwise be deleted with the engine.
  QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
  settings_.attach(this);
}

TranslationProvider::~TranslationProvider() {
  settings_.detach(this);
}

void TranslationProvider::publish(Translations* catalogue) {
  if (catalogue == published_)
    return;
  published_ = catalogue;
  emit translationsChanged();
}

}  // namespace mirlo
