// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection_options.h"

namespace mirlo::records {
namespace {
// libpq's isspace() in the C locale.
bool isBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
}  // namespace

std::optional<QList<ConnectionOption>> libpqConnectionOptions(QString connectOptions) {
  connectOptions.replace(u';', u' ');
  const QString& text = connectOptions;
  const qsizetype end = text.size();
  QList<ConnectionOption> options;
  qsizetype at = 0;
  const auto skipBlanks = [&] {
    while (at < end && isBlank(text[at]))
      ++at;
  };
  while (true) {
    skipBlanks();
    if (at == end)
      return options;
    const qsizetype keywordStart = at;
    while (at < end && text[at] != u'=' && !isBlank(text[at]))
      ++at;
    const QString keyword = text.sliced(keywordStart, at - keywordStart);
    skipBlanks();
    if (at == end || text[at] != u'=')
      return std::nullopt;
    ++at;
    skipBlanks();
    QString value;
    const bool quoted = at < end && text[at] == u'\'';
    if (quoted)
      ++at;
    while (true) {
      if (at == end) {
        if (quoted)
          return std::nullopt;  // unterminated quoted value
        break;
      }
      const QChar c = text[at++];
      if (quoted ? c == u'\'' : isBlank(c))
        break;
      if (c == u'\\') {
        if (at < end)
          value += text[at++];
      } else {
        value += c;
      }
    }
    options.append({keyword, value});
  }
}

}  // namespace mirlo::records
