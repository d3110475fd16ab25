// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/translations/locale_settings.h>

#include <mirlo/translations/app_locale_utils.h>
#include <mirlo/translations/preferred_locales_source.h>
#include <mirlo/translations/translation_provider.h>

#include <QtQml/QJSEngine>

namespace mirlo {

namespace {

LocaleSubtags subtagsOf(AppLocale locale) {
  return {locale.languageCode().toString(), locale.scriptCode().toString(),
          locale.countryCode().toString()};
}

}  // namespace

LocaleSettings& LocaleSettings::instance() {
  // Never destroyed: screens and the source's bus connection may still refer to the settings
  // while the process winds down, after the application object is gone.
  static LocaleSettings* const settings = new LocaleSettings(makeSystemPreferredLocalesSource());
  return *settings;
}

LocaleSettings::LocaleSettings(std::unique_ptr<PreferredLocalesSource> source)
    : source_(std::move(source)), current_{QStringLiteral("und"), {}, {}} {
  for (const AppLocale locale : AppLocale::values)
    catalogues_[locale.index()] = locale.build();
  QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

LocaleSettings::~LocaleSettings() = default;

AppLocale LocaleSettings::useDeviceLocale() {
  // Only the first preferred locale counts.
  const AppLocale locale = AppLocaleUtils::fromPreferredLocales(source_->preferredLocales());
  select(locale);
  return locale;
}

AppLocale LocaleSettings::currentLocale() const {
  return AppLocaleUtils::match(current_);
}

Translations* LocaleSettings::currentTranslations() const {
  return translations(currentLocale());
}

Translations* LocaleSettings::translations(AppLocale locale) const {
  return catalogues_[locale.index()].get();
}

void LocaleSettings::attach(TranslationProvider* provider) {
  if (provider_)
    qFatal("A TranslationProvider already exists for these locale settings; make only one.");
  provider_ = provider;
  reports_ = connect(source_.get(), &PreferredLocalesSource::preferredLocalesChanged, this,
                     &LocaleSettings::onPreferredLocalesReported);
}

void LocaleSettings::detach(TranslationProvider* provider) {
  if (provider_ != provider)
    return;
  disconnect(reports_);
  provider_ = nullptr;
}

void LocaleSettings::onPreferredLocalesReported(const QStringList& languageTags) {
  if (followsDevice_)
    select(AppLocaleUtils::fromPreferredLocales(languageTags));
}

void LocaleSettings::select(AppLocale locale) {
  current_ = subtagsOf(locale);  // storing the current locale again changes nothing
  if (provider_)
    provider_->publish(translations(locale));  // notifies only if the catalogue differs
  followsDevice_ = true;
}

}  // namespace mirlo
