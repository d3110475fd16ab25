// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/translations/locale_subtags.h>

#include <QtCore/QRegularExpression>

namespace mirlo {

std::optional<LocaleSubtags> parseLanguageTag(QStringView tag) {
  // Anchored on both ends, so a trailing newline or extra subtag cannot slip through; explicit
  // ASCII classes, so no other script's letters or digits count.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral("([a-z]{2,3})(?:[-_]([A-Za-z]{4}))?(?:[-_]([A-Z]{2}|[0-9]{3}))?")));
  const QRegularExpressionMatch match = pattern.match(tag);
  if (!match.hasMatch())
    return std::nullopt;
  return LocaleSubtags{match.captured(1), match.captured(2), match.captured(3)};
}

}  // namespace mirlo
