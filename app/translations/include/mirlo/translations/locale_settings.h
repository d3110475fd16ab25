// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide choice of the locale and the three catalogues it chooses between.
#pragma once

#include <mirlo/translations/app_locale.h>
#include <mirlo/translations/locale_subtags.h>
#include <mirlo/translations/strings.g.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <array>
#include <memory>

namespace mirlo {

class PreferredLocalesSource;
class TranslationProvider;

class LocaleSettings : public QObject {
  Q_OBJECT

public:
  // The settings of the process, made at first use (after the application object) with the
  // operating system's source of preferred locales; they live until the process ends.
  static LocaleSettings& instance();

  // Settings of their own that take preferred locales from source.
  explicit LocaleSettings(std::unique_ptr<PreferredLocalesSource> source);
  ~LocaleSettings() override;

  // Selects the locale matching the operating system's first preferred locale, turns following
  // the operating system on and returns the selected locale.
  AppLocale useDeviceLocale();

  // The selected locale; before any selection the undefined locale, which resolves to en.
  AppLocale currentLocale() const;
  // The catalogue of the current locale. Reading it subscribes to nothing: a text read from it
  // stays in its language until it is read again.
  Q_INVOKABLE mirlo::Translations* currentTranslations() const;
  // The catalogue of locale; made once with the settings and shared by everyone.
  Translations* translations(AppLocale locale) const;

  // Whether reports of new preferred locales select a locale.
  bool followsDevice() const { return followsDevice_; }

private:
  friend class TranslationProvider;

  // A provider is entered here while it exists; only then do the operating system's reports
  // reach the settings, and every selection republishes through it.
  void attach(TranslationProvider* provider);
  void detach(TranslationProvider* provider);

  void onPreferredLocalesReported(const QStringList& languageTags);
  void select(AppLocale locale);

  std::unique_ptr<PreferredLocalesSource> source_;
  // Filled in the order en, es, ja; indexed by AppLocale::index().
  std::array<std::unique_ptr<Translations>, AppLocale::values.size()> catalogues_;
  LocaleSubtags current_;
  bool followsDevice_ = false;
  TranslationProvider* provider_ = nullptr;
  QMetaObject::Connection reports_;
};

}  // namespace mirlo
