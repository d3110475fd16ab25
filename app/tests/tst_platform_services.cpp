// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-service registration: fixed order, each installation guarded by itself.
#include "fakes.h"

#include "platform/device_info.h"
#include "platform/platform_registration.h"
#include "platform/platform_services.h"
#include "platform/well_known_paths.h"

#include <mirlo/plugins/fake_url_launcher.h>

#include <QtTest/QtTest>

#include <stdexcept>

using namespace mirlo;

// Runs lists of named installer functions through installPlatformServices and then looks at what
// the static PlatformServices registry holds and which lines were logged. The lists come from
// platformServiceInstallers, as they are or wrapped to fail, or are written by hand. The registry
// outlives a test, so it is emptied before each one; otherwise a service left by an earlier test
// would hide a failed installation.
class PlatformServicesTest : public QObject {
  Q_OBJECT

private slots:
  void init() { PlatformServices::reset(); }

  // The application's own installers, in the order they install: each finds the ones before it
  // installed, also after one of them failed.
  void installsInOrderAndGoesOnAfterAFailure() {
    plugins::FakeUrlLauncher plugin;
    test::LogLines log;
    // Reads the registry in installation order, so a snapshot shows the services already there and
    // also that no later one has come too early.
    const auto installed = [] {
      QStringList services;
      if (PlatformServices::deviceInfo()) services << "device information";
      if (PlatformServices::wellKnownPaths()) services << "paths of well-known folders";
      if (PlatformServices::keyValueStore()) services << "key-value store";
      if (PlatformServices::urlLauncher()) services << "URL launcher";
      return services;
    };
    std::vector<PlatformServiceInstaller> installers =
        platformServiceInstallers(&plugin);
    QList<QStringList> afterEach;
    for (PlatformServiceInstaller& installer : installers) {
      const bool fails = installer.name == "paths of well-known folders";
      // The init capture moves the original function out before the assignment replaces it, so
      // install() in the wrapper calls the real installer and not itself.
      installer.install = [&afterEach, &installed, fails, install = std::move(installer.install)] {
        install();
        afterEach << installed();
        // Thrown after the real installation, so the service stays: the second snapshot has two
        // names, and the third and fourth still list the paths.
        if (fails) throw std::runtime_error("no home folder");
      };
    }
    installPlatformServices(installers);
    QCOMPARE(afterEach,
             QList<QStringList>({{"device information"},
                                 {"device information", "paths of well-known folders"},
                                 {"device information", "paths of well-known folders",
                                  "key-value store"},
                                 {"device information", "paths of well-known folders",
                                  "key-value store", "URL launcher"}}));
    QCOMPARE(log.lines,
             QStringList({"Could not register paths of well-known folders: no home folder"}));
  }

  void aFailureOfAnyKindIsContained() {
    test::LogLines log;
    bool after = false;
    // An int has no what() to read, so the log line must fall back to "unknown error".
    installPlatformServices({{"device information", [] { throw 42; }},
                             {"key-value store", [&] { after = true; }}});
    QVERIFY(after);
    QCOMPARE(log.lines, QStringList({"Could not register device information: unknown error"}));
  }

  void theApplicationsInstallersReachThePlugin() {
    plugins::FakeUrlLauncher plugin;
    test::LogLines log;
    installPlatformServices(platformServiceInstallers(&plugin));
    QVERIFY(log.lines.isEmpty());
    QVERIFY(PlatformServices::deviceInfo());
    // A failed QVERIFY returns from the test, so this dereference is reached only with a non-null
    // pointer.
    QVERIFY(!PlatformServices::deviceInfo()->productName.isEmpty());
    QVERIFY(PlatformServices::wellKnownPaths());
    QVERIFY(!PlatformServices::wellKnownPaths()->applicationData.isEmpty());
    QVERIFY(PlatformServices::keyValueStore());
    // Compares addresses: the registry must hand out this very object.
    QCOMPARE(PlatformServices::urlLauncher(), &plugin);
  }

  void aMissingPluginLeavesTheOtherServicesInstalled() {
    test::LogLines log;
    installPlatformServices(platformServiceInstallers(nullptr));
    // The whole list is compared, so a message about another service would fail here too.
    QCOMPARE(log.lines, QStringList({"Could not register URL launcher: the \"url_launcher\" "
                                     "plug-in is not registered"}));
    QVERIFY(PlatformServices::deviceInfo());
    QVERIFY(PlatformServices::wellKnownPaths());
    QVERIFY(PlatformServices::keyValueStore());
    QVERIFY(!PlatformServices::urlLauncher());
  }

};

QTEST_GUILESS_MAIN(PlatformServicesTest)
#include "tst_platform_services.moc"
