// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line options and start-up shared by both services.
#pragma once

#include <QtCore/QCommandLineParser>
#include <QtNetwork/QHostAddress>

#include "mirlo/service/connection_guard.h"

class QHttpServer;

namespace mirlo::service {

struct ListenOptions {
  QHostAddress address;
  quint16 port = 0;  // 0 picks a free port (tests)
  ConnectionLimits limits;
};

// Adds --bind and --port (with its default) and the connection limits to parser.
void addListenOptions(QCommandLineParser& parser, quint16 defaultPort);
// Reads them back; false with error on a bad value.
bool readListenOptions(const QCommandLineParser& parser, ListenOptions& options, QString& error);

// Reads option name as a whole number from lowest to highest; false with error otherwise.
bool readWholeNumber(const QCommandLineParser& parser, const char* name, int lowest, int highest, int& value,
                     QString& error);

// Answers unknown paths with a JSON 404, listens with bounded connections (no more than the
// descriptor limit leaves room for, saying so when that lowers the cap) and writes the line
// "<name> listening on http://<address>:<port>" that scripts and tests wait for.
bool listen(QHttpServer& server, const QString& name, const ListenOptions& options, QString& error);

}  // namespace mirlo::service
