// SPDX-License-Identifier: GPL-3.0-or-later
// A listening socket that keeps at most a set number of connections open and has every one
// watched by a ConnectionGuard. When taking a connection fails (the process is out of
// descriptors, most often) Qt stops listening; this server starts again shortly after.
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
  void acceptFailed();

  ConnectionLimits limits_;
  QObject* httpServer_;
  int open_ = 0;
  bool acceptFailing_ = false;  // since the last connection taken
};

}  // namespace mirlo::service
