// SPDX-License-Identifier: GPL-3.0-or-later
// The root of the screen tree as far as texts go: the one TranslationProvider of the process,
// published to QML (TranslationProvider.translations.<key> re-renders on a language change;
// LocaleSettings.currentTranslations().<key> is read once), and the toolkit's own controls
// kept in the provider's language.
#pragma once

#include <mirlo/translations/locale_settings.h>
#include <mirlo/translations/translation_provider.h>

#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace mirlo {

// The catalogue of the current language, for texts that logic puts together.
const Translations& currentTexts();

class TranslationRoot {
public:
  // Makes the provider for settings (once; later calls return the same provider) and keeps the
  // toolkit's controls of engine localised to the language it publishes.
  static TranslationProvider& create(LocaleSettings& settings, QQmlEngine* engine);
  // The provider; made for the process-wide settings if start-up has not made it yet.
  static TranslationProvider& provider();
};

struct TranslationProviderForeign {
  Q_GADGET
  QML_FOREIGN(mirlo::TranslationProvider)
  QML_NAMED_ELEMENT(TranslationProvider)
  QML_SINGLETON

public:
  static TranslationProvider* create(QQmlEngine* engine, QJSEngine*);
};

struct LocaleSettingsForeign {
  Q_GADGET
  QML_FOREIGN(mirlo::LocaleSettings)
  QML_NAMED_ELEMENT(LocaleSettings)
  QML_SINGLETON

public:
  static LocaleSettings* create(QQmlEngine*, QJSEngine*) { return &LocaleSettings::instance(); }
};

struct TranslationsForeign {
  Q_GADGET
  QML_FOREIGN(mirlo::Translations)
  QML_NAMED_ELEMENT(Translations)
  QML_UNCREATABLE("Catalogues come from TranslationProvider or LocaleSettings")
};

}  // namespace mirlo
