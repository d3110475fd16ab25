// SPDX-License-Identifier: GPL-3.0-or-later
// The debug-log lines of an answer: its headers as {name: value, name: value}, with the values
// of credentials replaced, since the debug log is no place for a session cookie or a token; and
// its body. Each stays one line of text: a service's answer must not forge log lines or drive
// the terminal the log is read in.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace mirlo {

using HeaderPairs = QList<QPair<QByteArray, QByteArray>>;

// The values of Set-Cookie, Cookie, Authorization, Proxy-Authorization and firebase-id-token
// (any case) are written as <redacted>; line ends in values as spaces, other control characters
// as bodyLine writes them.
QString headerLine(const HeaderPairs& headers);

// The body with every control character (U+0000 to U+001F, U+007F to U+009F) written as \uXXXX
// (a line feed as \u000a); the rest as it is.
QString bodyLine(const QString& body);

}  // namespace mirlo
