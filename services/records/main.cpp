// SPDX-License-Identifier: GPL-3.0-or-later
// mirlo-record-service: keeps every user's swims, for requests that carry a Firebase ID token.
#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtHttpServer/QHttpServer>

#include <cstdio>
#include <memory>

#include "certificate_source.h"
#include "connection_options.h"
#include "mirlo/debug_log.h"
#include "mirlo/service/listen.h"
#include "record_service.h"
#include "record_store.h"
#include "token_verifier.h"

namespace {
// Checks the command line, then builds the record store, the token verifier, the service and the
// HTTP server in that order, each step relying on the earlier ones. A refused option or a failed
// start returns through fail() before the event loop runs. The two modes differ in their verifier:
// production's takes its keys from a CertificateSource, while the emulator's has none. All these
// objects belong to main and last until the loop ends.
const QString kName = QStringLiteral("mirlo-record-service");
const QString kGoogleCertificates =
    QStringLiteral("https://www.googleapis.com/robot/v1/metadata/x509/securetoken@system.gserviceaccount.com");

// Returns the exit status, so that main can report and leave in one statement.
int fail(const QString& message) {
  std::fprintf(stderr, "%s: %s\n", qPrintable(kName), qPrintable(message));
  return 2;
}

QString option(const QCommandLineParser& parser, const char* name) {
  return parser.value(QString::fromLatin1(name));
}
}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(kName);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Keeps swimmers' records behind Firebase ID tokens."));
  parser.addHelpOption();
  mirlo::service::addListenOptions(parser, 8080);
  parser.addOptions({
      {QStringLiteral("database"), QStringLiteral("SQLite database file (default records.sqlite)."),
       QStringLiteral("file"), QStringLiteral("records.sqlite")},
      {QStringLiteral("postgres"),
       QStringLiteral("Use PostgreSQL instead of SQLite: a libpq connection string such as "
                      "\"host=db.example port=5432 dbname=mirlo user=mirlo sslmode=verify-full\". "
                      "The password comes from PGPASSWORD or ~/.pgpass."),
       QStringLiteral("connection")},
      {QStringLiteral("mode"),
       QStringLiteral("production (verify signed Firebase ID tokens) or emulator (accept the Firebase "
                      "Authentication emulator's unsigned tokens; \"demo-\" projects only)."),
       QStringLiteral("mode"), QStringLiteral("production")},
      {QStringLiteral("project"), QStringLiteral("Firebase project ID the tokens must be issued for."),
       QStringLiteral("id")},
      {QStringLiteral("max-swims-per-user"),
       QStringLiteral("Swims one user may keep; adding more is refused with 429 (default 10000, at most 100000)."),
       QStringLiteral("count"), QStringLiteral("10000")},
      {QStringLiteral("clock-skew"),
       QStringLiteral("Seconds by which the token issuer's clock and this machine's may disagree "
                      "(default 60, at most 300)."),
       QStringLiteral("seconds"), QStringLiteral("60")},
      {QStringLiteral("certificates"),
       QStringLiteral("Production mode: file or https address of Google's token-signing certificates "
                      "(default: Google's published address; http only on this machine, for tests)."),
       QStringLiteral("source"), kGoogleCertificates},
  });
  // Ends the process itself for --help or an unknown option, so the code below sees only options
  // the parser knows.
  parser.process(app);

  mirlo::service::ListenOptions listenOptions;
  QString error;
  if (!mirlo::service::readListenOptions(parser, listenOptions, error))
    return fail(error);
  int clockSkew = 0;
  int maxSwimsPerUser = 0;
  // The || stops at the first option that fails, so error describes that one.
  if (!mirlo::service::readWholeNumber(parser, "clock-skew", 0, 300, clockSkew, error) ||
      !mirlo::service::readWholeNumber(parser, "max-swims-per-user", 1, 100'000, maxSwimsPerUser, error))
    return fail(error);
  // This option has no default, so leaving it out gives an empty text and is refused just like an
  // empty value.
  const QString projectId = option(parser, "project");
  if (projectId.isEmpty())
    return fail(QStringLiteral("--project is required"));
  const QString mode = option(parser, "mode");
  if (mode != u"production" && mode != u"emulator")
    return fail(QStringLiteral("--mode must be production or emulator"));
  // Unsigned tokens prove nothing: accept them only for a project that cannot be a real one.
  if (mode == u"emulator" && !projectId.startsWith(u"demo-"))
    return fail(QStringLiteral("emulator mode accepts unsigned tokens and needs a \"demo-\" project, not \"%1\"")
                    .arg(projectId));
  const QString certificateSource = option(parser, "certificates");
  // Checked in production mode only, as emulator mode never builds a certificate source and
  // ignores the option.
  if (mode == u"production" && !mirlo::records::isTrustedCertificateSource(certificateSource))
    return fail(QStringLiteral("--certificates must be a file or an https address (plain http only on this "
                               "machine, for tests), not \"%1\"")
                    .arg(certificateSource));
  // Only a warning: the service still starts, for instance to serve an emulator setup across
  // several machines.
  if (mode == u"emulator" && !listenOptions.address.isLoopback())
    mirlo::debugLog(QStringLiteral("warning: emulator mode accepts unsigned tokens from anyone who reaches %1")
                        .arg(listenOptions.address.toString()));

  mirlo::records::DatabaseSettings database;
  // An empty connection string stands for SQLite in the checks and the log line below. The file
  // name has a default, so it is filled in even when PostgreSQL is chosen.
  database.postgresConnection = option(parser, "postgres");
  database.sqliteFile = option(parser, "database");
  if (!database.postgresConnection.isEmpty()) {
    // The pairs serve only for checking; the store gets the string as it was typed. Parsing it the
    // way libpq does finds the keyword however it is spaced, as in "password = x", and refuses
    // text such as "port=5432 dbname", where the last word has no "=".
    const auto options = mirlo::records::libpqConnectionOptions(database.postgresConnection);
    if (!options)
      return fail(QStringLiteral("--postgres is not a libpq connection string (keyword=value ...)"));
    // Command lines are visible to every user of the machine.
    for (const auto& [keyword, value] : *options)
      if (keyword.compare(u"password", Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("--postgres must not hold the password; set PGPASSWORD or use a password file"));
  }
  // Opened before the server listens, so a database that cannot be opened ends the start with a
  // message instead of failing requests later.
  auto store = mirlo::records::RecordStore::open(database, maxSwimsPerUser, error);
  if (!store)
    return fail(error);
  mirlo::debugLog(database.postgresConnection.isEmpty()
                      ? QStringLiteral("records in SQLite %1").arg(QDir(database.sqliteFile).absolutePath())
                      : QStringLiteral("records in PostgreSQL"));

  // Declared before the verifier, which is handed a reference to it: locals are destroyed in
  // reverse order, so the verifier goes first. It stays null in emulator mode, hence the test
  // before start().
  std::unique_ptr<mirlo::records::CertificateSource> certificates;
  std::unique_ptr<mirlo::records::TokenVerifier> verifier;
  if (mode == u"emulator") {
    verifier = std::make_unique<mirlo::records::EmulatorTokenVerifier>(projectId, std::chrono::seconds(clockSkew));
  } else {
    // Building the source loads nothing yet; keys() returns null until start() has run and a load
    // has succeeded.
    certificates = std::make_unique<mirlo::records::CertificateSource>(certificateSource);
    verifier = std::make_unique<mirlo::records::FirebaseTokenVerifier>(projectId, std::chrono::seconds(clockSkew),
                                                                       *certificates);
  }
  mirlo::debugLog(QStringLiteral("tokens: %1 mode, project %2").arg(mode, projectId));

  mirlo::records::RecordService service(*store, *verifier);
  // Declared after the service and therefore destroyed before it, so the server with its routes
  // does not outlive the object that added them.
  QHttpServer server;
  service.addRoutes(server);
  // Must be set before listen(), which receives these options. The body limit leaves ample room
  // for a swim: 30 rows of three texts with up to 12 digits each come to less than 2 KiB.
  listenOptions.limits.request = {.maxHeaderBytes = 16 * 1024, .maxBodyBytes = 64 * 1024};
  if (!mirlo::service::listen(server, kName, listenOptions, error))
    return fail(error);
  // Served from the start: until the first keys load (retried while they fail), requests
  // are answered 503 rather than the process ending.
  if (certificates)
    certificates->start();
  // Timers and network replies are handled in this loop. Keys from an address therefore arrive
  // only once it runs, while a key file is first read within start() itself.
  return app.exec();
}
