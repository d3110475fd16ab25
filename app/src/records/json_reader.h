// SPDX-License-Identifier: GPL-3.0-or-later
// A pull reader of JSON text (RFC 8259, UTF-8) for answers that are read once into our own
// structures: it hands out values as it meets them instead of building a document first, which
// for the list answer costs more than everything done with the rows afterwards.
//
// Every call checks the text it passes over. After the first fault the reader stays failed and
// every later call answers false or nothing, so a caller may read on and ask failed() at the end.
// Where Qt's reader is more lenient (a number like "1." or ".5", an unknown escape, a control
// character in a text) this reader refuses; nothing Qt refuses is accepted here.
#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>

namespace mirlo {

class JsonReader {
 public:
  explicit JsonReader(QByteArrayView text);

  // The next value's first character after white space ('{', '[', '"', a digit or '-', 't',
  // 'f', 'n'), or '\0' at the end of the text or after a fault.
  char peek();
  // Reads the given punctuation ('{', '}', '[', ']', ':', ','); false when another comes.
  bool take(char punctuation);
  // Reads the next member or element separator of a container whose first character was taken:
  // true when another member or element follows, false at its end (or after a fault).
  bool nextIn(char closing, bool first);

  std::optional<QString> readString();
  std::optional<double> readNumber();
  // Reads past any value, checking it.
  bool skipValue();

  // True when only white space is left and nothing failed.
  bool finished();
  bool failed() const { return failed_; }

 private:
  bool fail();
  void skipSpace();
  bool skipContainer(char closing);
  bool readEscape(QString& text);
  bool readUtf8Sequence(QString& text);

  const char* at_;
  const char* end_;
  int depth_ = 0;
  bool failed_ = false;
};

}  // namespace mirlo
