// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/json_reader.h"

#include <charconv>

namespace mirlo {
namespace {

// As deep as Qt's reader goes: 1024 nested containers.
constexpr int kMaxDepth = 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

JsonReader::JsonReader(QByteArrayView text) : at_(text.data()), end_(text.data() + text.size()) {
  // A byte order mark is not JSON, but senders write one and Qt's reader passes over it.
  if (text.startsWith("\xEF\xBB\xBF")) at_ += 3;
}

bool JsonReader::fail() {
  failed_ = true;
  at_ = end_;
  return false;
}

void JsonReader::skipSpace() {
  while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
}

char JsonReader::peek() {
  skipSpace();
  return at_ == end_ ? '\0' : *at_;
}

bool JsonReader::take(char punctuation) {
  if (peek() != punctuation) return fail();
  ++at_;
  if (punctuation == '{' || punctuation == '[') {
    if (++depth_ > kMaxDepth) return fail();
  } else if (punctuation == '}' || punctuation == ']') {
    --depth_;
  }
  return true;
}

bool JsonReader::nextIn(char closing, bool first) {
  const char next = peek();
  if (next == closing) {
    take(closing);
    return false;
  }
  if (first) return next != '\0' || fail();
  return take(',');
}

bool JsonReader::finished() {
  skipSpace();
  return !failed_ && at_ == end_;
}

std::optional<double> JsonReader::readNumber() {
  skipSpace();
  const char* start = at_;
  const char* p = at_;
  if (p != end_ && *p == '-') ++p;
  if (p == end_ || !isDigit(*p)) return fail(), std::nullopt;
  if (*p == '0') {
    ++p;
  } else {
    while (p != end_ && isDigit(*p)) ++p;
  }
  if (p != end_ && *p == '.') {
    ++p;
    if (p == end_ || !isDigit(*p)) return fail(), std::nullopt;
    while (p != end_ && isDigit(*p)) ++p;
  }
  if (p != end_ && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    if (p == end_ || !isDigit(*p)) return fail(), std::nullopt;
    while (p != end_ && isDigit(*p)) ++p;
  }
  double value = 0;
  // Too large or too small for a double: refused, as Qt's reader refuses it.
  if (std::from_chars(start, p, value).ec != std::errc()) return fail(), std::nullopt;
  at_ = p;
  return value + 0.0;  // -0 reads as 0, as it does in Qt's reader
}

bool JsonReader::readEscape(QString& text) {
  // at_ is on the backslash.
  if (end_ - at_ < 2) return fail();
  const char code = at_[1];
  at_ += 2;
  switch (code) {
    case '"': text += u'"'; return true;
    case '\\': text += u'\\'; return true;
    case '/': text += u'/'; return true;
    case 'b': text += u'\b'; return true;
    case 'f': text += u'\f'; return true;
    case 'n': text += u'\n'; return true;
    case 'r': text += u'\r'; return true;
    case 't': text += u'\t'; return true;
    case 'u': break;
    default: return fail();
  }
  if (end_ - at_ < 4) return fail();
  int unit = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hexValue(at_[i]);
    if (digit < 0) return fail();
    unit = unit * 16 + digit;
  }
  at_ += 4;
  // A lone surrogate stays as it is, as Qt keeps it.
  text += QChar(static_cast<char16_t>(unit));
  return true;
}

bool JsonReader::readUtf8Sequence(QString& text) {
  // at_ is on a lead byte of 0x80 or more. Overlong forms, surrogates and code points above
  // U+10FFFF are refused. Decoded here rather than by QString::fromUtf8, which drops a byte
  // order mark at the start of a text: "\uFEFFdata" is not "data".
  const auto byte = [this](qsizetype i) { return static_cast<unsigned char>(at_[i]); };
  const unsigned char lead = byte(0);
  qsizetype length = 0;
  char32_t codePoint = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return fail();
  }
  if (end_ - at_ < length || byte(1) < low || byte(1) > high) return fail();
  for (qsizetype i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return fail();
    codePoint = codePoint << 6 | (byte(i) & 0x3F);
  }
  at_ += length;
  if (QChar::requiresSurrogates(codePoint)) {
    text += QChar(QChar::highSurrogate(codePoint));
    text += QChar(QChar::lowSurrogate(codePoint));
  } else {
    text += QChar(static_cast<char16_t>(codePoint));
  }
  return true;
}

std::optional<QString> JsonReader::readString() {
  if (!take('"')) return std::nullopt;
  QString text;
  bool plain = true;      // ASCII without escapes so far
  const char* run = at_;  // start of the ASCII bytes not yet added to text
  for (;;) {
    if (at_ == end_) return fail(), std::nullopt;
    const auto c = static_cast<unsigned char>(*at_);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++at_;
      continue;
    }
    if (c < 0x20) return fail(), std::nullopt;
    if (plain && c == '"') {
      // Most texts are ASCII without escapes: one Latin-1 copy.
      ++at_;
      return QString::fromLatin1(run, at_ - 1 - run);
    }
    plain = false;
    text += QLatin1String(run, at_ - run);
    if (c == '"') {
      ++at_;
      return text;
    }
    if (!(c == '\\' ? readEscape(text) : readUtf8Sequence(text))) return std::nullopt;
    run = at_;
  }
}

bool JsonReader::skipContainer(char closing) {
  const char separator = closing == '}' ? ':' : '\0';
  for (bool first = true; nextIn(closing, first); first = false) {
    if (separator && (!readString() || !take(separator))) return false;
    if (!skipValue()) return false;
  }
  return !failed_;
}

bool JsonReader::skipValue() {
  switch (peek()) {
    case '{': return take('{') && skipContainer('}');
    case '[': return take('[') && skipContainer(']');
    case '"': return readString().has_value();
    case 't':
    case 'f':
    case 'n':
      for (const char* word : {"true", "false", "null"}) {
        const QByteArrayView literal(word);
        if (QByteArrayView(at_, end_ - at_).startsWith(literal)) {
          at_ += literal.size();
          return true;
        }
      }
      return fail();
    default: return readNumber().has_value();
  }
}

}  // namespace mirlo
