// SPDX-License-Identifier: GPL-3.0-or-later
#include "raw_connection.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRegularExpression>

namespace mirlo::testing {

// Exchanges raw bytes over one socket and cuts the received stream into HTTP answers. Reads gather
// in received_, from which takeAnswer() removes one whole answer at a time, so bytes of a
// following answer wait there for the next call. Both waiting methods read in slices of 100 ms to
// keep their deadlines.
bool RawConnection::open(const QUrl& server) {
  socket_.connectToHost(server.host(), static_cast<quint16>(server.port()));
  return socket_.waitForConnected(10'000);
}

void RawConnection::send(const QByteArray& bytes) {
  socket_.write(bytes);
  socket_.waitForBytesWritten(1'000);
}

bool RawConnection::readMore(int timeoutMs) {
  // Waits only when nothing is buffered; bytes left from a closed connection are still collected
  // below.
  if (socket_.bytesAvailable() == 0 && !closed())
    socket_.waitForReadyRead(timeoutMs);
  received_ += socket_.readAll();
  return !closed();
}

std::optional<RawAnswer> RawConnection::takeAnswer() {
  static const QRegularExpression statusLine(QStringLiteral(R"(^HTTP/1\.1 (\d{3}) )"));
  static const QRegularExpression contentLength(QStringLiteral(R"(\r\ncontent-length:\s*(\d+))"),
                                                QRegularExpression::CaseInsensitiveOption);
  const qsizetype headEnd = received_.indexOf("\r\n\r\n");
  if (headEnd < 0)
    return std::nullopt;
  const QString head = QString::fromLatin1(received_.left(headEnd + 2));
  const qsizetype length = contentLength.match(head).captured(1).toLongLong();
  // With the head ending at 34 and a Content-Length of 2, 34 + 4 + 2 = 40 bytes must be there.
  // Without that header the length is 0.
  if (received_.size() < headEnd + 4 + length)
    return std::nullopt;
  RawAnswer answer{statusLine.match(head).captured(1).toInt(), received_.left(headEnd + 4),
                   received_.mid(headEnd + 4, length)};
  received_.remove(0, headEnd + 4 + length);
  return answer;
}

RawAnswer RawConnection::nextAnswer(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (true) {
    if (auto answer = takeAnswer())
      return *answer;
    // The last read may have completed an answer just as the server closed, hence one more try.
    if (deadline.hasExpired() || !readMore(100))
      return takeAnswer().value_or(RawAnswer{});
  }
}

QByteArray RawConnection::readUntilClosed(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired() && readMore(100)) {
  }
  received_ += socket_.readAll();
  return std::exchange(received_, {});
}

}  // namespace mirlo::testing
