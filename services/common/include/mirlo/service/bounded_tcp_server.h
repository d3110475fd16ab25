// SPDX-License-Identifier: GPL-3.0-or-later
// A listening socket that keeps at most a set number of connections open and has every one
// watched by a ConnectionGuard.
#pragma once

#include <QtNetwork/QTcpServer>

#include "mirlo/service/connection_guard.h"

namespace mirlo::service {

class BoundedTcpServer final : public QTcpServer {
  Q_OBJECT
public:
  BoundedTcpServer(ConnectionLimits limits, QObject* httpServer, QObject* parent = nullptr);

protected:
  void incomingConnection(qintptr socketDescriptor) override;

private:
  ConnectionLimits limits_;
  QObject* httpServer_;
  int open_ = 0;
};

}  // namespace mirlo::service
