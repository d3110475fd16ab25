// SPDX-License-Identifier: GPL-3.0-or-later
// A locale as its language, script and region subtags, and the reading of a language tag.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace mirlo {

struct LocaleSubtags {
  QString language;
  // Empty when the locale names no script or no region.
  QString script;
  QString region;

  friend bool operator==(const LocaleSubtags&, const LocaleSubtags&) = default;
};

// Reads a language tag of the form language[sep script][sep region], where language is two or
// three lower-case letters, script four letters of either case, region two upper-case letters
// or three digits, and sep is "-" or "_". Anything else (more subtags, other cases, stray
// characters) gives nothing.
std::optional<LocaleSubtags> parseLanguageTag(QStringView tag);

}  // namespace mirlo
