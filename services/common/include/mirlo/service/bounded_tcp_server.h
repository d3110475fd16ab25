// A listening socket whose every connection is watched by a RequestSizeGuard.
#pragma once

#include <QtNetwork/QTcpServer>

#include "mirlo/service/request_size_guard.h"

namespace mirlo::service {

class BoundedTcpServer final : public QTcpServer {
  Q_OBJECT
public:
  BoundedTcpServer(RequestLimits limits, QObject* httpServer, QObject* parent = nullptr);

protected:
  void incomingConnection(qintptr socketDescriptor) override;

private:
  RequestLimits limits_;
  QObject* httpServer_;
};

}  // namespace mirlo::service
