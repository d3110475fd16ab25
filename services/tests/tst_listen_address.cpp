// SPDX-License-Identifier: GPL-3.0-or-later
// Where the services can be reached: on loopback only, unless --bind names another address.
// Runs in a network namespace of its own (private_network.sh) whose loopback device also
// carries an address that is not a loopback one, MIRLO_TEST_OTHER_ADDRESS.
#include <mirlo/testing/test_path.h>

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtTest/QTest>

#include "support/http.h"
#include "support/service_process.h"

using namespace mirlo::testing;

namespace {
// Whether anything answers HTTP at address and port.
bool served(const QHostAddress& address, quint16 port) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(address.toString());
  url.setPort(port);
  url.setPath(QStringLiteral("/"));
  return httpGet(url).status != 0;
}
}  // namespace

class ListenAddressTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir scratch_{(mirlo::testing::testPath("MIRLO_TEST_SCRATCH") + QStringLiteral("/listen-XXXXXX"))};
  QHostAddress other_;

private slots:
  void initTestCase() {
    QVERIFY(scratch_.isValid());
    QVERIFY2(other_.setAddress(qEnvironmentVariable("MIRLO_TEST_OTHER_ADDRESS")) && !other_.isLoopback(),
             "needs an address that is not a loopback one: run through private_network.sh");
  }

  void servedOnlyWhereBound_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("bound");  // to the other address
    const QList<std::pair<const char*, QStringList>> services{
        {"points service", {mirlo::testing::testPath("MIRLO_POINTS_SERVICE")}},
        {"record service",
         {mirlo::testing::testPath("MIRLO_RECORD_SERVICE"), QStringLiteral("--mode"), QStringLiteral("emulator"),
          QStringLiteral("--project"), QStringLiteral("demo-mirlos"), QStringLiteral("--database"),
          scratch_.filePath(QStringLiteral("records.sqlite"))}},
    };
    for (const auto& [name, command] : services) {
      QTest::addRow("%s by default", name) << command.first() << command.mid(1) << false;
      QTest::addRow("%s with --bind", name) << command.first() << command.mid(1) << true;
    }
  }
  void servedOnlyWhereBound() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, bound);
    if (bound)
      arguments += {QStringLiteral("--bind"), other_.toString()};
    ServiceProcess service;
    QVERIFY2(service.start(program, arguments), qPrintable(service.output()));
    QCOMPARE(served(other_, service.port()), bound);
    QCOMPARE(served(QHostAddress(QHostAddress::LocalHost), service.port()), !bound);
  }
};

QTEST_GUILESS_MAIN(ListenAddressTest)
#include "tst_listen_address.moc"
