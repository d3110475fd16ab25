// SPDX-License-Identifier: GPL-3.0-or-later
// Qt HTTP Server buffers a whole request, however large, before any handler sees it, and
// keeps a connection for as long as the client likes. This guard reads along with the server
// on one connection: it refuses a request as soon as its header block or declared body passes
// the limits or it takes too long to arrive (a JSON error, then the connection closes without
// the server buffering the rest), and closes the connection once it has idled too long.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <chrono>

#include "mirlo/service/request_framing.h"

class QTcpSocket;

namespace mirlo::service {

struct ConnectionLimits {
  RequestLimits request;
  // From the first byte of a request to its last: slow senders must not hold a connection.
  std::chrono::milliseconds requestTimeout{std::chrono::seconds(10)};
  // With no request under way and nothing being sent back.
  std::chrono::milliseconds idleTimeout{std::chrono::seconds(30)};
  // Open connections at once; more are answered 503 and closed.
  int maxConnections = 500;
};

class ConnectionGuard final : public QObject {
  Q_OBJECT
public:
  // Must be created before httpServer connects to the socket, so that it sees new bytes
  // first. Owned by socket.
  ConnectionGuard(QTcpSocket* socket, const ConnectionLimits& limits, QObject* httpServer);

private:
  void inspectNewBytes();
  void noteActivity();
  void timedOut();
  void refuse(const Refusal& refusal);
  void discardInput();
  void shutDownSendingWhenFlushed();

  QTcpSocket* socket_;
  ConnectionLimits limits_;
  QObject* httpServer_;
  RequestFraming framing_;
  QTimer clock_;  // the request's deadline while one is under way, else the idle limit
  QElapsedTimer lastActivity_;  // since the last byte read or written
  quint64 timedRequest_ = 0;    // number of the request the deadline is running for
  bool refused_ = false;
};

// Closes socket: gently once everything written has gone out, at once if the client has
// stopped reading (so a silent client cannot keep it open).
void closeConnection(QTcpSocket* socket);

}  // namespace mirlo::service
