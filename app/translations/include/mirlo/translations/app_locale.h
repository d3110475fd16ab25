// SPDX-License-Identifier: GPL-3.0-or-later
// The locales the application speaks. Their order counts wherever they are listed or searched.
#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <cstddef>
#include <memory>

namespace mirlo {

class Translations;

class AppLocale {
public:
  // English is the base locale and the fallback for every language we do not speak.
  static const AppLocale en;
  static const AppLocale es;
  static const AppLocale ja;

  // Every supported locale in the order en, es, ja.
  static const std::array<AppLocale, 3> values;

  // Position in values; also indexes per-locale tables.
  constexpr std::size_t index() const { return index_; }

  // The subtags of the locale; an empty script or country means the locale has none.
  QStringView languageCode() const;
  QStringView scriptCode() const { return {}; }
  QStringView countryCode() const { return {}; }

  // Makes the catalogue of this locale: Translations for en, StringsEs, StringsJa.
  std::unique_ptr<Translations> build() const;

  // The locale as the toolkit's locale value, built from the language subtag alone.
  QLocale toQLocale() const;

  friend constexpr bool operator==(AppLocale, AppLocale) = default;

private:
  constexpr explicit AppLocale(std::size_t index) : index_(index) {}

  std::size_t index_;
};

inline constexpr AppLocale AppLocale::en{0};
inline constexpr AppLocale AppLocale::es{1};
inline constexpr AppLocale AppLocale::ja{2};
inline constexpr std::array<AppLocale, 3> AppLocale::values{AppLocale::en, AppLocale::es,
                                                            AppLocale::ja};

}  // namespace mirlo
