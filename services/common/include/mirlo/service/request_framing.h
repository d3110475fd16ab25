// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the requests on one connection byte by byte, as the HTTP server will parse them:
// where each header block ends (lines ending in CRLF or a bare LF), how long its declared
// body is, and whether header or body pass the limits. It never buffers more than one header
// block, so a request can be refused before the server has taken in the rest of it.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>

namespace mirlo::service {

struct RequestLimits {
  qint64 maxHeaderBytes = 16 * 1024;
  qint64 maxBodyBytes = 64 * 1024;
};

// Why a request is turned away, as the status line and JSON error of the answer.
struct Refusal {
  int status = 0;
  QByteArray reason;
  QString message;
};

class RequestFraming {
public:
  explicit RequestFraming(RequestLimits limits) : limits_(limits) {}

  // Takes the next bytes of the connection; a refusal once a request breaks the limits
  // (nothing after that should be fed).
  std::optional<Refusal> read(QByteArrayView bytes);

  // True from the first byte of a request until its last.
  bool midRequest() const { return !header_.isEmpty() || bodyRemaining_ > 0; }
  // Requests received in full so far.
  quint64 completed() const { return completed_; }

private:
  // Index just past the blank line that ends header_, searching from `from`; -1 if none yet.
  qsizetype headerEnd(qsizetype from) const;
  // Reads the declared body length of the complete header_.
  std::optional<Refusal> headerBlockComplete();

  RequestLimits limits_;
  QByteArray header_;         // the header block of the request being received
  qint64 bodyRemaining_ = 0;  // body bytes still to come
  quint64 completed_ = 0;
};

}  // namespace mirlo::service
