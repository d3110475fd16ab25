// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/header_line.h"

#include <QtCore/QStringList>

namespace mirlo {
namespace {

// Turns an answer's headers and body into single lines for the debug log. headerLine replaces the
// values of names that isCredential recognises, joins the pairs and sends the result through
// bodyLine, which escapes the characters isControl picks out. Names are compared in lower case, so
// a name added here must be written in lower case.
bool isCredential(const QByteArray& name) {
  const QByteArray lower = name.toLower();
  return lower == "set-cookie" || lower == "cookie" || lower == "authorization" ||
         lower == "proxy-authorization" || lower == "firebase-id-token";
}

bool isControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f); }

}  // namespace

QString headerLine(const HeaderPairs& headers) {
  QStringList pairs;
  pairs.reserve(headers.size());
  for (const auto& [name, value] : headers) {
    // Latin-1 maps each byte to one character, so bytes 0x80 to 0x9f become control characters
    // that bodyLine then escapes.
    const QString shown = isCredential(name) ? QStringLiteral("<redacted>") : QString::fromLatin1(value);
    pairs << QString::fromLatin1(name) + QStringLiteral(": ") + shown;
  }
  QString line = u'{' + pairs.join(QStringLiteral(", ")) + u'}';
  // One line whatever the values hold.
  return bodyLine(line.replace(u'\n', u' ').replace(u'\r', u' '));
}

QString bodyLine(const QString& body) {
  QString line;
  line.reserve(body.size());
  for (const QChar c : body) {
    if (isControl(c))
      line += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
    else
      line += c;
  }
  return line;
}

}  // namespace mirlo
