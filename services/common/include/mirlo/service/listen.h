// Command-line options and start-up shared by both services.
#pragma once

#include <QtCore/QCommandLineParser>
#include <QtNetwork/QHostAddress>

#include "mirlo/service/request_size_guard.h"

class QHttpServer;

namespace mirlo::service {

struct ListenOptions {
  QHostAddress address;
  quint16 port = 0;  // 0 picks a free port (tests)
};

// Adds --bind and --port (with its default) to parser.
void addListenOptions(QCommandLineParser& parser, quint16 defaultPort);
// Reads them back; false with error on a bad value.
bool readListenOptions(const QCommandLineParser& parser, ListenOptions& options, QString& error);

// Answers unknown paths with a JSON 404, listens with bounded requests and writes the line
// "<name> listening on http://<address>:<port>" that scripts and tests wait for.
bool listen(QHttpServer& server, const QString& name, const ListenOptions& options,
            RequestLimits limits, QString& error);

}  // namespace mirlo::service
