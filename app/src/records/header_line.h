// SPDX-License-Identifier: GPL-3.0-or-later
// The debug-log line of an answer's headers: {name: value, name: value}, with the values of
// credentials replaced, since the debug log is no place for a session cookie or a token.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace mirlo {

using HeaderPairs = QList<QPair<QByteArray, QByteArray>>;

// The values of Set-Cookie, Cookie, Authorization and Proxy-Authorization (any case) are
// written as <redacted>.
QString headerLine(const HeaderPairs& headers);

}  // namespace mirlo
