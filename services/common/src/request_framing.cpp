// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/service/request_framing.h"

#include <QtCore/QList>

namespace mirlo::service {

std::optional<Refusal> RequestFraming::read(QByteArrayView bytes) {
  qsizetype at = 0;
  while (at < bytes.size()) {
    if (bodyRemaining_ > 0) {
      const qint64 take = qMin<qint64>(bodyRemaining_, bytes.size() - at);
      at += take;
      bodyRemaining_ -= take;
      if (bodyRemaining_ == 0)
        ++completed_;
      continue;
    }
    // The server skips blank lines before a request line; so does the search for its end.
    if (header_.isEmpty()) {
      while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
      if (at == bytes.size())
        break;
    }
    // The blank line may arrive split across reads: look again at the last two bytes kept.
    const qsizetype before = header_.size();
    header_.append(bytes.sliced(at));
    const qsizetype end = headerEnd(qMax<qsizetype>(0, before - 2));
    if (end >= 0)
      header_.truncate(end);
    if (header_.size() > limits_.maxHeaderBytes)
      return Refusal{431, "Request Header Fields Too Large", QStringLiteral("request header too large")};
    if (end < 0)
      break;
    at += end - before;
    if (auto refusal = headerBlockComplete())
      return refusal;
    header_.clear();
    if (bodyRemaining_ == 0)
      ++completed_;
  }
  return std::nullopt;
}

qsizetype RequestFraming::headerEnd(qsizetype from) const {
  // Every line ends in LF, with or without CR before it, as the server's parser reads them;
  // the block ends with the first empty line.
  for (qsizetype lf = header_.indexOf('\n', from); lf >= 0; lf = header_.indexOf('\n', lf + 1)) {
    if (lf + 1 < header_.size() && header_[lf + 1] == '\n')
      return lf + 2;
    if (lf + 2 < header_.size() && header_[lf + 1] == '\r' && header_[lf + 2] == '\n')
      return lf + 3;
  }
  return -1;
}

std::optional<Refusal> RequestFraming::headerBlockComplete() {
  qint64 contentLength = 0;
  bool seenLength = false;
  const QList<QByteArray> lines = header_.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
      continue;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "transfer-encoding")
      return Refusal{411, "Length Required", QStringLiteral("request bodies must state their length (Content-Length)")};
    if (name == "content-length") {
      bool ok = value.size() <= 18 && !value.isEmpty();
      for (char c : value)
        ok = ok && c >= '0' && c <= '9';
      const qint64 length = ok ? value.toLongLong() : -1;
      if (!ok || (seenLength && length != contentLength))
        return Refusal{400, "Bad Request", QStringLiteral("invalid Content-Length")};
      contentLength = length;
      seenLength = true;
    }
  }
  if (contentLength > limits_.maxBodyBytes)
    return Refusal{413, "Payload Too Large",
                   QStringLiteral("request body too large (at most %1 bytes)").arg(limits_.maxBodyBytes)};
  bodyRemaining_ = contentLength;
  return std::nullopt;
}

}  // namespace mirlo::service
