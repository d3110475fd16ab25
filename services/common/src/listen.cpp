#include "mirlo/service/listen.h"

#include <QtHttpServer/QHttpServer>

#include "mirlo/debug_log.h"
#include "mirlo/service/bounded_tcp_server.h"
#include "mirlo/service/json_reply.h"

namespace mirlo::service {

void addListenOptions(QCommandLineParser& parser, quint16 defaultPort) {
  parser.addOption({QStringLiteral("bind"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                    QStringLiteral("address"), QStringLiteral("127.0.0.1")});
  parser.addOption({QStringLiteral("port"),
                    QStringLiteral("Port to listen on (default %1; 0 picks a free one).").arg(defaultPort),
                    QStringLiteral("port"), QString::number(defaultPort)});
}

bool readListenOptions(const QCommandLineParser& parser, ListenOptions& options, QString& error) {
  if (!options.address.setAddress(parser.value(QStringLiteral("bind")))) {
    error = QStringLiteral("--bind needs an IP address, not \"%1\"").arg(parser.value(QStringLiteral("bind")));
    return false;
  }
  bool ok = false;
  const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
  if (!ok || port > 65535) {
    error = QStringLiteral("--port needs a number from 0 to 65535");
    return false;
  }
  options.port = static_cast<quint16>(port);
  return true;
}

bool listen(QHttpServer& server, const QString& name, const ListenOptions& options,
            RequestLimits limits, QString& error) {
  server.setMissingHandler([](const QHttpServerRequest&, QHttpServerResponder&& responder) {
    errorReply(Status::NotFound, QStringLiteral("no such resource")).write(std::move(responder));
  });
  auto* tcp = new BoundedTcpServer(limits, &server, &server);
  if (!tcp->listen(options.address, options.port)) {
    error = QStringLiteral("cannot listen on %1:%2: %3")
                .arg(options.address.toString())
                .arg(options.port)
                .arg(tcp->errorString());
    delete tcp;
    return false;
  }
  server.bind(tcp);
  QString host = options.address.toString();
  if (options.address.protocol() == QAbstractSocket::IPv6Protocol)
    host = u'[' + host + u']';
  debugLog(QStringLiteral("%1 listening on http://%2:%3").arg(name, host).arg(tcp->serverPort()));
  return true;
}

}  // namespace mirlo::service
