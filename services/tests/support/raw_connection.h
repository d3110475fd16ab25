// SPDX-License-Identifier: GPL-3.0-or-later
// One client connection driven byte by byte, for what well-behaved clients never do: several
// requests on one socket, odd line ends, trickled or missing bytes, connections left open.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpSocket>

#include <optional>

namespace mirlo::testing {

struct RawAnswer {
  int status = 0;  // 0 when no complete answer came
  QByteArray head;
  QByteArray body;
};

class RawConnection {
public:
  // Connects to server's host and port; false if that fails within 10 s.
  bool open(const QUrl& server);
  void send(const QByteArray& bytes);
  // The next whole answer (its body as long as Content-Length says), waiting up to timeoutMs.
  RawAnswer nextAnswer(int timeoutMs = 10'000);
  // Everything still to come until the server closes the connection or timeoutMs pass.
  QByteArray readUntilClosed(int timeoutMs = 10'000);
  bool closed() const { return socket_.state() != QAbstractSocket::ConnectedState; }
  void close() { socket_.abort(); }

private:
  // Reads what has arrived, waiting up to timeoutMs for more; false once the server closed.
  bool readMore(int timeoutMs);
  // The first whole answer received, taken off what was received.
  std::optional<RawAnswer> takeAnswer();

  QTcpSocket socket_;
  QByteArray received_;
};

}  // namespace mirlo::testing
