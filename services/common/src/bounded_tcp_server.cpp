// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/service/bounded_tcp_server.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include "mirlo/debug_log.h"
#include "mirlo/service/json_reply.h"

namespace mirlo::service {
namespace {
// Soon enough that clients hardly notice, seldom enough to cost nothing while it keeps failing.
constexpr std::chrono::milliseconds kAcceptRetry{200};
}  // namespace

BoundedTcpServer::BoundedTcpServer(ConnectionLimits limits, QObject* httpServer, QObject* parent)
    : QTcpServer(parent), limits_(limits), httpServer_(httpServer) {
  connect(this, &QTcpServer::acceptError, this, &BoundedTcpServer::acceptFailed);
}

void BoundedTcpServer::acceptFailed() {
  if (!acceptFailing_)
    debugLog(QStringLiteral("cannot take a new connection: %1; trying again every %2 ms")
                 .arg(errorString())
                 .arg(kAcceptRetry.count()));
  acceptFailing_ = true;
  QTimer::singleShot(kAcceptRetry, this, &QTcpServer::resumeAccepting);
}

void BoundedTcpServer::incomingConnection(qintptr socketDescriptor) {
  acceptFailing_ = false;
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    delete socket;
    return;
  }
  if (open_ >= limits_.maxConnections) {
    // Told at once and let go, without lingering: a refused connection holds a descriptor
    // only as long as the answer takes to go out.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(
        closingErrorAnswer(503, "Service Unavailable", QStringLiteral("too many connections; try again later")));
    closeConnection(socket);
    return;
  }
  // The HTTP server deletes the socket once the connection has closed.
  ++open_;
  connect(socket, &QObject::destroyed, this, [this] { --open_; });
  // The guard connects to the socket now, before the HTTP server does when it takes the
  // pending connection, so it inspects every byte first.
  new ConnectionGuard(socket, limits_, httpServer_);
  addPendingConnection(socket);
}

}  // namespace mirlo::service
