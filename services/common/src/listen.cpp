// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/service/listen.h"

#include <QtHttpServer/QHttpServer>

#include <algorithm>
#include <climits>

#include <sys/resource.h>

#include "mirlo/debug_log.h"
#include "mirlo/service/bounded_tcp_server.h"
#include "mirlo/service/json_reply.h"

namespace mirlo::service {
namespace {
using std::chrono::seconds;

// Takes a service from command-line options to a listening HTTP server. The calls go in order:
// addListenOptions declares the options, the parser runs, readListenOptions checks the values and
// fills a ListenOptions, and listen opens the port with them. Failures come back as false with a
// text in error, leaving it to the caller to report them. The connection cap is also fitted to the
// process's descriptor limit just before listening.
QString secondsText(std::chrono::milliseconds duration) {
  return QString::number(std::chrono::duration_cast<seconds>(duration).count());
}

// Descriptors kept for all but the clients' connections: the standard streams, the listening
// socket, the event loop's own, the database's files or connection, the certificate fetches.
constexpr rlim_t kReservedDescriptors = 32;

// The most connections that the descriptor limit (RLIMIT_NOFILE, "ulimit -n") leaves room for.
int connectionsWithinDescriptorLimit() {
  rlimit limit{};
  // With no limit known or none set, the configured cap stands, since INT_MAX is never below it.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return INT_MAX;
  // rlim_t is unsigned, so subtracting the reserve from a smaller limit would wrap round to a huge
  // number. One connection is still allowed then, so the service can answer at all.
  if (limit.rlim_cur <= kReservedDescriptors)
    return 1;
  // A soft limit of 1024 leaves 1024 - 32 = 992 connections. The minimum is taken in rlim_t,
  // before the cast, so that a very large limit cannot overflow int.
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur - kReservedDescriptors, INT_MAX));
}
}  // namespace

void addListenOptions(QCommandLineParser& parser, quint16 defaultPort) {
  // One default-constructed ConnectionLimits supplies both the help texts and the default values,
  // so they cannot disagree. The parser hands defaults back as text, so they pass through the same
  // range checks as typed values; the timeouts are cut to whole seconds.
  const ConnectionLimits defaults;
  parser.addOptions({
      {QStringLiteral("bind"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"),
       QStringLiteral("127.0.0.1")},
      {QStringLiteral("port"), QStringLiteral("Port to listen on (default %1; 0 picks a free one).").arg(defaultPort),
       QStringLiteral("port"), QString::number(defaultPort)},
      {QStringLiteral("max-connections"),
       QStringLiteral("Connections open at once; more are answered 503 (default %1).").arg(defaults.maxConnections),
       QStringLiteral("count"), QString::number(defaults.maxConnections)},
      {QStringLiteral("request-timeout"),
       QStringLiteral("Seconds a request may take to arrive, header and body (default %1).")
           .arg(secondsText(defaults.requestTimeout)),
       QStringLiteral("seconds"), secondsText(defaults.requestTimeout)},
      {QStringLiteral("idle-timeout"),
       QStringLiteral("Seconds an open connection may wait for its next request (default %1).")
           .arg(secondsText(defaults.idleTimeout)),
       QStringLiteral("seconds"), secondsText(defaults.idleTimeout)},
  });
}

bool readWholeNumber(const QCommandLineParser& parser, const char* name, int lowest, int highest, int& value,
                     QString& error) {
  bool ok = false;
  // Written even when the check fails: text that is not a number leaves 0 here, so callers must
  // not use value after a false return.
  value = parser.value(QLatin1String(name)).toInt(&ok);
  if (ok && value >= lowest && value <= highest)
    return true;
  error = QStringLiteral("--%1 needs a whole number from %2 to %3").arg(QLatin1String(name)).arg(lowest).arg(highest);
  return false;
}

// Fills options step by step and stops at the first bad value, whose message is left in error. The
// address and the connection cap are written directly, so after a false return options may be
// partly changed and should be dropped.
bool readListenOptions(const QCommandLineParser& parser, ListenOptions& options, QString& error) {
  if (!options.address.setAddress(parser.value(QStringLiteral("bind")))) {
    error = QStringLiteral("--bind needs an IP address, not \"%1\"").arg(parser.value(QStringLiteral("bind")));
    return false;
  }
  // The fields are a quint16 and two durations, while readWholeNumber writes an int, so these
  // three are read into locals and converted once all have passed.
  int port = 0;
  int requestTimeout = 0;
  int idleTimeout = 0;
  if (!readWholeNumber(parser, "port", 0, 65535, port, error) ||
      !readWholeNumber(parser, "max-connections", 1, 1'000'000, options.limits.maxConnections, error) ||
      !readWholeNumber(parser, "request-timeout", 1, 3600, requestTimeout, error) ||
      !readWholeNumber(parser, "idle-timeout", 1, 3600, idleTimeout, error))
    return false;
  // The range check up to 65535 makes this narrowing lossless.
  options.port = static_cast<quint16>(port);
  options.limits.requestTimeout = seconds(requestTimeout);
  options.limits.idleTimeout = seconds(idleTimeout);
  return true;
}

bool listen(QHttpServer& server, const QString& name, const ListenOptions& options, QString& error) {
  server.setMissingHandler([](const QHttpServerRequest&, QHttpServerResponder&& responder) {
    errorReply(Status::NotFound, QStringLiteral("no such resource")).write(std::move(responder));
  });
  // Connections past the descriptor limit would wait unanswered; past the cap they are refused.
  ConnectionLimits limits = options.limits;
  // Only the local copy is lowered; the caller's options keep the number that was asked for.
  const int room = connectionsWithinDescriptorLimit();
  if (limits.maxConnections > room) {
    debugLog(QStringLiteral("--max-connections %1 lowered to %2 to stay within the descriptor limit (ulimit -n)")
                 .arg(limits.maxConnections)
                 .arg(room));
    limits.maxConnections = room;
  }
  // The server is passed twice: as the object whose read connection a guard cuts when it refuses a
  // request, and as the parent that owns the listener.
  auto* tcp = new BoundedTcpServer(limits, &server, &server);
  if (!tcp->listen(options.address, options.port)) {
    error = QStringLiteral("cannot listen on %1:%2: %3")
                .arg(options.address.toString())
                .arg(options.port)
                .arg(tcp->errorString());
    // Deleted after its error string has been put into the message; otherwise the failed listener
    // would stay a child of the server for as long as that lives.
    delete tcp;
    return false;
  }
  // Binding comes after a successful listen, because QHttpServer expects a TCP server that is
  // already listening.
  server.bind(tcp);
  QString host = options.address.toString();
  // Brackets keep the colons of the address apart from the one before the port: ::1 on port 8081
  // becomes [::1]:8081.
  if (options.address.protocol() == QAbstractSocket::IPv6Protocol)
    host = u'[' + host + u']';
  // Asks the socket for its port, since with port 0 the system has chosen one and options still
  // says 0.
  debugLog(QStringLiteral("%1 listening on http://%2:%3").arg(name, host).arg(tcp->serverPort()));
  return true;
}

}  // namespace mirlo::service
