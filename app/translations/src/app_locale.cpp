// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/translations/app_locale.h>
#include <mirlo/translations/strings.g.h>

namespace mirlo {

// The locale's index picks the code directly, so the list must keep the order en, es, ja: index 1
// gives "es".
QStringView AppLocale::languageCode() const {
  static constexpr std::array<QStringView, 3> languages{u"en", u"es", u"ja"};
  return languages[index_];
}

std::unique_ptr<Translations> AppLocale::build() const {
  if (*this == es)
    return std::make_unique<StringsEs>();
  if (*this == ja)
    return std::make_unique<StringsJa>();
  // Neither es nor ja: the base class itself is the English catalogue.
  return std::make_unique<Translations>();
}

QLocale AppLocale::toQLocale() const {
  return QLocale(languageCode());
}

}  // namespace mirlo
