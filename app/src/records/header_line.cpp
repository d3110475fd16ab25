// SPDX-License-Identifier: GPL-3.0-or-later
#include "header_line.h"

#include <QtCore/QStringList>

namespace mirlo {
namespace {

bool isCredential(const QByteArray& name) {
  const QByteArray lower = name.toLower();
  return lower == "set-cookie" || lower == "cookie" || lower == "authorization" ||
         lower == "proxy-authorization";
}

}  // namespace

QString headerLine(const HeaderPairs& headers) {
  QStringList pairs;
  pairs.reserve(headers.size());
  for (const auto& [name, value] : headers) {
    const QString shown = isCredential(name) ? QStringLiteral("<redacted>") : QString::fromLatin1(value);
    pairs << QString::fromLatin1(name) + QStringLiteral(": ") + shown;
  }
  QString line = u'{' + pairs.join(QStringLiteral(", ")) + u'}';
  // One line whatever the values hold.
  return line.replace(u'\n', u' ').replace(u'\r', u' ');
}

}  // namespace mirlo
