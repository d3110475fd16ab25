// SPDX-License-Identifier: GPL-3.0-or-later
// Which supported locale stands for a locale the operating system names.
#pragma once

#include <mirlo/translations/app_locale.h>
#include <mirlo/translations/locale_subtags.h>

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace mirlo {

class AppLocaleUtils {
public:
  static constexpr AppLocale baseLocale() { return AppLocale::en; }

  // The supported locales as the toolkit's locale values, in the order en, es, ja.
  static QList<QLocale> supportedLocales();

  // The first supported locale whose subtags all equal the given ones; else the only supported
  // locale of the same language; else the base locale. Comparisons are exact and case-sensitive.
  static AppLocale match(const LocaleSubtags& locale);

  // The locale for a list of preferred locales as the operating system reports it, most
  // preferred first: the base locale for an empty list or a first tag that does not parse,
  // otherwise the match of the first tag.
  static AppLocale fromPreferredLocales(const QStringList& languageTags);
};

}  // namespace mirlo
