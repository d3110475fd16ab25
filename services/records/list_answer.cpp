// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_answer.h"

namespace mirlo::records {
namespace {
// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
void appendString(QByteArray& out, const QString& text) {
  out += '"';
  for (const char c : text.toUtf8()) {
    // Where char is signed, the UTF-8 bytes from 0x80 up are negative and would count as control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += "0123456789abcdef"[byte >> 4];
      out += "0123456789abcdef"[byte & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}
}  // namespace

QByteArray listAnswer(const QList<ListedSwim>& swims) {
  QByteArray out;
  // Only an estimate to save reallocations; the array still grows when rows are longer.
  out.reserve(64 + swims.size() * 128);
  out += "{\"data\":[";
  for (qsizetype i = 0; i < swims.size(); ++i) {
    const ListedSwim& swim = swims[i];
    if (i > 0)
      out += ',';
    out += '[';
    appendString(out, swim.date);
    out += ',';
    appendString(out, swim.kind);
    out += ',';
    appendString(out, swim.style);
    out += ',';
    out += QByteArray::number(swim.distance);
    out += ',';
    // Appended unescaped, so it must already be valid JSON; a malformed value would spoil the
    // whole answer, not just this row.
    out += swim.splitSecondsJson;
    out += ',';
    appendString(out, swim.id);
    out += ']';
  }
  out += "]}";
  return out;
}

}  // namespace mirlo::records
