// Qt HTTP Server buffers a whole request, however large, before any handler sees it. This
// guard reads along with the server on one connection and stops a request as soon as its
// header block or its declared body passes the limits: it answers with a JSON error, closes
// the connection and never lets the server buffer the rest.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>

class QTcpSocket;

namespace mirlo::service {

struct RequestLimits {
  qint64 maxHeaderBytes = 16 * 1024;
  qint64 maxBodyBytes = 64 * 1024;
};

class RequestSizeGuard final : public QObject {
  Q_OBJECT
public:
  // Must be created before httpServer connects to the socket, so that it sees new bytes
  // first. Owned by socket.
  RequestSizeGuard(QTcpSocket* socket, RequestLimits limits, QObject* httpServer);

private:
  void inspectNewBytes();
  void scan(const QByteArray& bytes);
  // Checks the declared body of a complete header block; false once the request is refused.
  bool headerBlockComplete();
  void refuse(int status, const QByteArray& reason, const QString& message);
  void discardInput();
  void shutDownSendingWhenFlushed();

  QTcpSocket* socket_;
  RequestLimits limits_;
  QObject* httpServer_;
  QByteArray header_;          // the header block of the request being received
  qint64 bodyRemaining_ = -1;  // body bytes still to come; -1 while in the header block
  bool refused_ = false;
};

}  // namespace mirlo::service
