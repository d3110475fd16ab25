#include "mirlo/service/bounded_tcp_server.h"

#include <QtNetwork/QTcpSocket>

namespace mirlo::service {

BoundedTcpServer::BoundedTcpServer(RequestLimits limits, QObject* httpServer, QObject* parent)
    : QTcpServer(parent), limits_(limits), httpServer_(httpServer) {}

void BoundedTcpServer::incomingConnection(qintptr socketDescriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    delete socket;
    return;
  }
  // The guard connects to the socket now, before the HTTP server does when it takes the
  // pending connection, so it inspects every byte first.
  new RequestSizeGuard(socket, limits_, httpServer_);
  addPendingConnection(socket);
}

}  // namespace mirlo::service
