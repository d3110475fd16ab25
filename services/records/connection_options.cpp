// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection_options.h"

#include <QtCore/QStringList>

namespace mirlo::records {
namespace {
// libpq's isspace() in the C locale.
bool isBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Keepalives: a first probe after 30 s of silence, then every 10 s, and the connection is
// given up after 3 unanswered.
const QList<ConnectionOption> kTimeLimits = {
    {QStringLiteral("connect_timeout"), QStringLiteral("5")},
    {QStringLiteral("keepalives"), QStringLiteral("1")},
    {QStringLiteral("keepalives_idle"), QStringLiteral("30")},
    {QStringLiteral("keepalives_interval"), QStringLiteral("10")},
    {QStringLiteral("keepalives_count"), QStringLiteral("3")},
};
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

QString withConnectionTimeLimits(const QString& connectOptions) {
  QStringList set;
  for (const auto& [keyword, value] : libpqConnectionOptions(connectOptions).value_or(QList<ConnectionOption>()))
    set.append(keyword);
  // libpq reads the variable only when the string has no connect_timeout of its own.
  if (qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT"))
    set.append(QStringLiteral("connect_timeout"));
  QString completed = connectOptions;
  for (const auto& [keyword, value] : kTimeLimits)
    if (!set.contains(keyword))
      completed += u' ' + keyword + u'=' + value;
  return completed;
}

}  // namespace mirlo::records
