// SPDX-License-Identifier: GPL-3.0-or-later
// mirlo-points-service: FINA points for a swim, over HTTP, from a season's base-time table.
#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtHttpServer/QHttpServer>

#include <cstdio>

#include "mirlo/debug_log.h"
#include "mirlo/service/listen.h"
#include "points_service.h"

namespace {
// Starts the points service: reads the options, loads the base-time table, registers the route,
// opens the port and runs the event loop. Each step needs the one before it, and a failure in
// reading options, loading or listening ends the process with a message on stderr and exit status
// 2.
int fail(const QString& message) {
  std::fprintf(stderr, "mirlo-points-service: %s\n", qPrintable(message));
  return 2;
}
}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("mirlo-points-service"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Answers GET /getFinaPoint with FINA points."));
  parser.addHelpOption();
  mirlo::service::addListenOptions(parser, 8081);
  parser.addOption({QStringLiteral("base-times"),
                    QStringLiteral("JSON table of base times (default: the built-in 2026 long-course table)."),
                    QStringLiteral("file"), QStringLiteral(":/mirlo/points/base_times_lcm_2026.json")});
  // Ends the process itself for --help or an unknown option, so the code below runs only with
  // options that parsed.
  parser.process(app);

  mirlo::service::ListenOptions listenOptions;
  QString error;
  if (!mirlo::service::readListenOptions(parser, listenOptions, error))
    return fail(error);

  // The default path starts with ":/", which QFile resolves to a resource built into the program,
  // so the built-in table and a user's file take the same path through the loader.
  QFile tableFile(parser.value(QStringLiteral("base-times")));
  if (!tableFile.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("cannot read %1: %2").arg(tableFile.fileName(), tableFile.errorString()));
  auto table = mirlo::points::BaseTimeTable::fromJson(tableFile.readAll(), error);
  if (!table)
    return fail(QStringLiteral("%1: %2").arg(tableFile.fileName(), error));
  mirlo::debugLog(QStringLiteral("base times: season %1, %2, %3 events")
                      .arg(table->season(), table->course())
                      .arg(table->eventCount()));

  // Declared before the server, so destroyed after it: the route handler keeps a pointer to this
  // object. The table is moved from here, which is why it is logged above.
  mirlo::points::PointsService service(std::move(*table));
  QHttpServer server;
  service.addRoutes(server);
  // Points requests carry no body.
  listenOptions.limits.request = {.maxHeaderBytes = 16 * 1024, .maxBodyBytes = 4 * 1024};
  // The request limits must be set by now, because listen copies them into the TCP server.
  if (!mirlo::service::listen(server, QStringLiteral("mirlo-points-service"), listenOptions, error))
    return fail(error);
  return app.exec();
}
