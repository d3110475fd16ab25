// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an answer's body as text in the character set its Content-Type names.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace mirlo {

// The body in the charset of contentType's "charset" parameter. Without one, a JSON answer
// (application/json or a +json type) is UTF-8, since JSON between systems is UTF-8 (RFC 8259,
// section 8.1), and any other answer ISO-8859-1. A charset the toolkit does not know is read as
// ISO-8859-1 too.
QString responseText(const QByteArray& contentType, const QByteArray& body);

}  // namespace mirlo
