// SPDX-License-Identifier: GPL-3.0-or-later
// Publishes the current catalogue to the screens, which render again when it changes.
#pragma once

#include <mirlo/translations/app_locale.h>
#include <mirlo/translations/locale_settings.h>
#include <mirlo/translations/strings.g.h>

#include <QtCore/QObject>
#include <QtCore/QString>

namespace mirlo {

// The one provider of the process. QML binds to its translations property; a binding that reads
// translations.coming_1 through it is evaluated again whenever a different catalogue is
// published, and only then.
class TranslationProvider : public QObject {
  Q_OBJECT
  Q_PROPERTY(mirlo::Translations* translations READ translations NOTIFY translationsChanged)
  // The language subtag of the published catalogue: "en", "es" or "ja".
  Q_PROPERTY(QString localeName READ localeName NOTIFY translationsChanged)

public:
  // Publishes the catalogue of settings' current locale and registers with settings, so that
  // the operating system's reports and every later selection reach the provider. A second
  // provider for the same settings while one exists is a programming error and stops the
  // process.
  explicit TranslationProvider(LocaleSettings& settings = LocaleSettings::instance(),
                               QObject* parent = nullptr);
  ~TranslationProvider() override;

  LocaleSettings& settings() const { return settings_; }
  Translations* translations() const { return published_; }
  AppLocale locale() const { return published_->locale(); }
  QString localeName() const { return published_->localeName(); }

  // Publishes catalogue. Publishing the catalogue object already published notifies nobody.
  void publish(Translations* catalogue);

signals:
  void translationsChanged();

private:
  LocaleSettings& settings_;
  Translations* published_;
};

}  // namespace mirlo
