// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/translations/app_locale_utils.h>

#include <optional>

namespace mirlo {

QList<QLocale> AppLocaleUtils::supportedLocales() {
  QList<QLocale> locales;
  for (const AppLocale locale : AppLocale::values)
    locales.append(locale.toQLocale());
  return locales;
}

// Tries language, script and region together first, and falls back to the language alone.
AppLocale AppLocaleUtils::match(const LocaleSubtags& locale) {
  for (const AppLocale candidate : AppLocale::values) {
    if (candidate.languageCode() == locale.language && candidate.scriptCode() == locale.script &&
        candidate.countryCode() == locale.region)
      return candidate;
  }
  // ja-JP gets here because its region JP differs from the empty one of ja; ja is then the single
  // locale with that language and wins.
  std::optional<AppLocale> sameLanguage;
  for (const AppLocale candidate : AppLocale::values) {
    if (candidate.languageCode() != locale.language)
      continue;
    if (sameLanguage)
      return baseLocale();  // more than one dialect of the language: none is preferred
    sameLanguage = candidate;
  }
  return sameLanguage.value_or(baseLocale());
}

AppLocale AppLocaleUtils::fromPreferredLocales(const QStringList& languageTags) {
  if (languageTags.isEmpty())
    return baseLocale();
  // Later tags are not tried: fr-FR followed by ja-JP gives the base locale, as does a first tag
  // that cannot be parsed.
  const std::optional<LocaleSubtags> first = parseLanguageTag(languageTags.first());
  return first ? match(*first) : baseLocale();
}

}  // namespace mirlo
