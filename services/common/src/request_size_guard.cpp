#include "mirlo/service/request_size_guard.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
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

RequestSizeGuard::RequestSizeGuard(QTcpSocket* socket, RequestLimits limits, QObject* httpServer)
    : QObject(socket), socket_(socket), limits_(limits), httpServer_(httpServer) {
  connect(socket_, &QIODevice::readyRead, this, &RequestSizeGuard::inspectNewBytes);
}

void RequestSizeGuard::inspectNewBytes() {
  if (refused_) {
    discardInput();
    return;
  }
  // The server reads everything it is given and keeps it in a read transaction until the
  // request is complete, so the unread bytes are exactly the ones not yet inspected.
  scan(socket_->peek(socket_->bytesAvailable()));
}

void RequestSizeGuard::scan(const QByteArray& bytes) {
  qsizetype at = 0;
  while (at < bytes.size() && !refused_) {
    if (bodyRemaining_ < 0) {
      // Header bytes: look for the blank line, which may arrive split across reads.
      const qsizetype before = header_.size();
      header_.append(bytes.mid(at));
      const qsizetype end = header_.indexOf("\r\n\r\n", qMax<qsizetype>(0, before - 3));
      if (end >= 0)
        header_.truncate(end + 4);
      if (header_.size() > limits_.maxHeaderBytes) {
        refuse(431, "Request Header Fields Too Large", QStringLiteral("request header too large"));
        return;
      }
      if (end < 0)
        return;
      at += end + 4 - before;
      if (!headerBlockComplete())
        return;
      header_.clear();
    } else {
      const qint64 take = qMin<qint64>(bodyRemaining_, bytes.size() - at);
      at += take;
      bodyRemaining_ -= take;
    }
    if (bodyRemaining_ == 0)
      bodyRemaining_ = -1;
  }
}

bool RequestSizeGuard::headerBlockComplete() {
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
    if (name == "transfer-encoding") {
      refuse(411, "Length Required",
             QStringLiteral("request bodies must state their length (Content-Length)"));
      return false;
    }
    if (name == "content-length") {
      bool ok = value.size() <= 18 && !value.isEmpty();
      for (char c : value)
        ok = ok && c >= '0' && c <= '9';
      const qint64 length = ok ? value.toLongLong() : -1;
      if (!ok || (seenLength && length != contentLength)) {
        refuse(400, "Bad Request", QStringLiteral("invalid Content-Length"));
        return false;
      }
      contentLength = length;
      seenLength = true;
    }
  }
  if (contentLength > limits_.maxBodyBytes) {
    refuse(413, "Payload Too Large",
           QStringLiteral("request body too large (at most %1 bytes)").arg(limits_.maxBodyBytes));
    return false;
  }
  bodyRemaining_ = contentLength;
  return true;
}

void RequestSizeGuard::refuse(int status, const QByteArray& reason, const QString& message) {
  refused_ = true;
  // Take the connection away from the server before it reads (and buffers) any more of it.
  disconnect(socket_, &QIODevice::readyRead, httpServer_, nullptr);
  discardInput();

  const QByteArray body =
      QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact);
  socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                 "\r\nContent-Type: " + kJsonContentType +
                 "\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body);
  connect(socket_, &QIODevice::bytesWritten, this, &RequestSizeGuard::shutDownSendingWhenFlushed);
  socket_->flush();
  shutDownSendingWhenFlushed();
  QTimer::singleShot(kLingerMs, socket_, [socket = socket_] { socket->disconnectFromHost(); });
}

void RequestSizeGuard::discardInput() {
  // The server may have begun a read transaction on this request; end it so that nothing is
  // kept and the socket can be released when the connection closes.
  if (socket_->isTransactionStarted())
    socket_->commitTransaction();
  socket_->skip(socket_->bytesAvailable());
}

void RequestSizeGuard::shutDownSendingWhenFlushed() {
  if (socket_->bytesToWrite() > 0 || socket_->state() != QAbstractSocket::ConnectedState)
    return;
  disconnect(socket_, &QIODevice::bytesWritten, this, &RequestSizeGuard::shutDownSendingWhenFlushed);
  // Half-close: the client sees the end of the answer while its remaining upload is drained.
  ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
}

}  // namespace mirlo::service
