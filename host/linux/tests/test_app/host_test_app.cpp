// SPDX-License-Identifier: GPL-3.0-or-later
// Test double of the application library for the host tests: reports on standard output what
// the host handed it (entry arguments, plug-ins) and mounts a root after an optional delay
// given as "--mount-after-ms=N", so the test can see that the window waits for it.
#include <mirlo/app_interface.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>

#include <cstdio>

namespace {

void report(const QByteArray& line) {
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

extern "C" MIRLO_ENGINE_EXPORT void mirlo_app_register_platform_services(MirloEngineRef) {
  report("register_platform_services");
}

extern "C" MIRLO_ENGINE_EXPORT void mirlo_app_main(MirloEngineRef engine, int argc,
                                                  const char* const* argv) {
  QJsonArray arguments;
  int mountDelay = 0;
  for (int i = 0; i < argc; ++i) {
    const QString argument = QString::fromUtf8(argv[i]);
    arguments.append(argument);
    if (argument.startsWith(QLatin1String("--mount-after-ms=")))
      mountDelay = argument.section(QLatin1Char('='), 1).toInt();
  }
  report("arguments: " + QJsonDocument(arguments).toJson(QJsonDocument::Compact));

  QByteArray plugins = "plugins:";
  for (const char* name : {"system_colors", "firebase_auth", "firebase_core", "url_launcher"}) {
    if (MirloEngineFindPlugin(engine, name))
      plugins += QByteArray(" ") + name;
  }
  report(plugins);

  QTimer::singleShot(mountDelay, [engine] {
    report("mounting");
    mirlo::engine::mountRoot(engine, QUrl(QStringLiteral("qrc:/host_test_app/root.qml")));
  });
}
