// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/service/connection_guard.h"

#include <QtNetwork/QTcpSocket>

#include <sys/socket.h>

#include "mirlo/service/json_reply.h"

namespace mirlo::service {
namespace {
// How long a refused client may keep sending (its bytes are discarded) before the connection
// is closed. Closing at once with unread input would reset the connection and the client
// could lose the answer.
constexpr int kLingerMs = 2000;
}  // namespace

void closeConnection(QTcpSocket* socket) {
  socket->flush();
  if (socket->bytesToWrite() > 0)
    socket->abort();
  else
    socket->disconnectFromHost();
}

ConnectionGuard::ConnectionGuard(QTcpSocket* socket, const ConnectionLimits& limits, QObject* httpServer)
    : QObject(socket), socket_(socket), limits_(limits), httpServer_(httpServer), framing_(limits.request) {
  connect(socket_, &QIODevice::readyRead, this, &ConnectionGuard::inspectNewBytes);
  // An answer still going out is not idleness.
  connect(socket_, &QIODevice::bytesWritten, this, &ConnectionGuard::noteActivity);
  clock_.setSingleShot(true);
  connect(&clock_, &QTimer::timeout, this, &ConnectionGuard::timedOut);
  lastActivity_.start();
  clock_.start(limits_.idleTimeout);
}

void ConnectionGuard::inspectNewBytes() {
  if (refused_) {
    discardInput();
    return;
  }
  // The server reads everything it is given and keeps it in a read transaction until the
  // request is complete, so the unread bytes are exactly the ones not yet inspected.
  if (const auto refusal = framing_.read(socket_->peek(socket_->bytesAvailable()))) {
    refuse(*refusal);
    return;
  }
  noteActivity();
}

void ConnectionGuard::noteActivity() {
  if (refused_)
    return;
  lastActivity_.start();
  // A request that is still coming in after this read: its deadline starts now and does not
  // move with each byte. Most requests arrive whole in one read and never set it.
  if (framing_.midRequest() && timedRequest_ != framing_.completed() + 1) {
    timedRequest_ = framing_.completed() + 1;
    clock_.start(limits_.requestTimeout);
  }
}

void ConnectionGuard::timedOut() {
  // While a request is under way the clock always holds its deadline.
  if (framing_.midRequest()) {
    refuse(Refusal{408, "Request Timeout", QStringLiteral("the request did not arrive in time")});
    return;
  }
  // Otherwise it is the idle limit, checked lazily: activity only moved lastActivity_.
  const qint64 idleLeft = limits_.idleTimeout.count() - lastActivity_.elapsed();
  if (idleLeft > 0)
    clock_.start(std::chrono::milliseconds(idleLeft));
  else
    closeConnection(socket_);
}

void ConnectionGuard::refuse(const Refusal& refusal) {
  refused_ = true;
  clock_.stop();
  // Take the connection away from the server before it reads (and buffers) any more of it.
  disconnect(socket_, &QIODevice::readyRead, httpServer_, nullptr);
  discardInput();
  socket_->write(closingErrorAnswer(refusal.status, refusal.reason, refusal.message));
  connect(socket_, &QIODevice::bytesWritten, this, &ConnectionGuard::shutDownSendingWhenFlushed);
  socket_->flush();
  shutDownSendingWhenFlushed();
  QTimer::singleShot(kLingerMs, socket_, [socket = socket_] { closeConnection(socket); });
}

void ConnectionGuard::discardInput() {
  // The server may have begun a read transaction on this request; end it so that nothing is
  // kept and the socket can be released when the connection closes.
  if (socket_->isTransactionStarted())
    socket_->commitTransaction();
  socket_->skip(socket_->bytesAvailable());
}

void ConnectionGuard::shutDownSendingWhenFlushed() {
  if (socket_->bytesToWrite() > 0 || socket_->state() != QAbstractSocket::ConnectedState)
    return;
  disconnect(socket_, &QIODevice::bytesWritten, this, &ConnectionGuard::shutDownSendingWhenFlushed);
  // Half-close: the client sees the end of the answer while its remaining upload is drained.
  ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
}

}  // namespace mirlo::service
