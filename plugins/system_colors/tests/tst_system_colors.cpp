// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux system colour reader against a fake desktop portal on a private session bus.
#include "fake_portal.h"
#include "portal_system_colors.h"

#include <mirlo/find_plugin.h>
#include <mirlo/plugins/system_colors.h>
#include <mirlo/testing/test_path.h>

#include <QtTest/QtTest>

// Runs a PortalSystemColors reader against a FakePortal in the same process and checks isDark(),
// hasAnswered() and the darkChanged signal. Where a test needs a portal, it starts one before
// building the reader. Readings and changes travel over the session bus, so they arrive only while
// the event loop runs, which is why the tests wait with QTRY macros or qWait(). The last test
// reaches the reader through an engine instead of constructing it.
class SystemColorsTest : public QObject {
  Q_OBJECT

private slots:
  void readsTheSettingAtStart_data() {
    QTest::addColumn<uint>("colorScheme");
    QTest::addColumn<bool>("prefersDark");
    // Only 1 means dark; 2 and 0 both have to come out as false.
    QTest::newRow("prefer dark") << 1u << true;
    QTest::newRow("prefer light") << 2u << false;
    QTest::newRow("no preference") << 0u << false;
  }

  void readsTheSettingAtStart() {
    QFETCH(uint, colorScheme);
    QFETCH(bool, prefersDark);
    FakePortal portal(colorScheme);
    QVERIFY(portal.start());
    mirlo::plugins::PortalSystemColors reader;
    // No event loop has run since construction, so the answer cannot be in yet, and the spy below
    // is attached in time for the first signal.
    QVERIFY(!reader.hasAnswered());
    QSignalSpy announced(&reader, &mirlo::plugins::SystemColors::darkChanged);
    QTRY_VERIFY(reader.hasAnswered());
    // The fake counts calls to Read, so 1 means the reader asked once and did not poll.
    QCOMPARE(portal.reads, 1);
    QCOMPARE(reader.isDark(), prefersDark);
    // Also an answer that keeps the default (light) is announced: the application applies the
    // first answer at once and fades only later changes.
    QCOMPARE(announced.count(), 1);
  }

  void followsChangesWhileRunning() {
    FakePortal portal(2);
    QVERIFY(portal.start());
    mirlo::plugins::PortalSystemColors reader;
    QTRY_VERIFY(reader.hasAnswered());
    QList<bool> heard;
    auto subscription = connect(&reader, &mirlo::plugins::SystemColors::darkChanged, this,
                                [&](bool dark) { heard.append(dark); });

    portal.setColorScheme(1);
    QTRY_COMPARE(heard, QList<bool>{true});
    QVERIFY(reader.isDark());

    // Other settings, and values the portal does not define, change nothing.
    FakePortal::announce(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal"),
                         "org.freedesktop.appearance", "accent-color", 2);
    portal.setColorScheme(7);
    // The reader is dark at this point, so 0 (no preference) turns it light and adds the single
    // false.
    portal.setColorScheme(0);
    QTRY_COMPARE(heard, (QList<bool>{true, false}));

    disconnect(subscription);
    portal.setColorScheme(1);
    // Waiting for isDark() shows that the change did arrive, so an unchanged list is due to the
    // disconnect and not to a late signal.
    QTRY_VERIFY(reader.isDark());
    QCOMPARE(heard, (QList<bool>{true, false}));
  }

  void ignoresAnnouncementsFromOthersThanThePortal() {
    FakePortal portal(2);
    QVERIFY(portal.start());
    mirlo::plugins::PortalSystemColors reader;
    QTRY_VERIFY(reader.hasAnswered());
    // A connection with its own name is a separate bus client, which does not own the portal's
    // service name.
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
    QList<bool> heard;
    connect(&reader, &mirlo::plugins::SystemColors::darkChanged, this,
            [&](bool dark) { heard.append(dark); });
    // The reader starts light (2). Had it believed this 1, the list would become true, false,
    // true; ignoring it leaves a single true from the last change.
    FakePortal::announce(impostor, "org.freedesktop.appearance", "color-scheme", 1);
    portal.setColorScheme(0);  // no change, unless the impostor's announcement was believed
    portal.setColorScheme(1);
    QTRY_VERIFY(reader.isDark());
    // Gives surplus signals time to arrive before the list is compared.
    QTest::qWait(100);
    QCOMPARE(heard, QList<bool>{true});
    QDBusConnection::disconnectFromBus("other");
  }

  void withoutPortalStaysLight() {
    // The test needs a bus without a portal; earlier tests release the name in FakePortal's
    // destructor.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(FakePortal::kService));
    mirlo::plugins::PortalSystemColors reader;
    // Nothing will happen that could be waited for, so the wait is a fixed time.
    QTest::qWait(200);
    QVERIFY(!reader.isDark());
    QVERIFY(!reader.hasAnswered());
  }

  void registersThroughTheEngine() {
    FakePortal portal(1);
    QVERIFY(portal.start());
    const QByteArray library = mirlo::testing::testPath("ENGINE_LIBRARY").toUtf8();  // any existing file will do: nothing is loaded
    MirloEngineProject project{};
    project.struct_size = sizeof project;
    // Points into library's buffer, so library has to stay alive while the engine is created.
    project.app_library_path = library.constData();
    MirloEngineRef engine = MirloEngineCreate(&project);
    QVERIFY(engine);
    SystemColorsPluginRegister(
        MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kSystemColorsPluginName));
    mirlo::plugins::SystemColors* reader = mirlo::findPlugin<mirlo::plugins::SystemColors>(engine);
    QVERIFY(reader);
    QTRY_VERIFY(reader->isDark());
    // Attached only after the first answer was seen, so the count covers just the switch from 1 to
    // 2.
    QSignalSpy changes(reader, &mirlo::plugins::SystemColors::darkChanged);
    portal.setColorScheme(2);
    QTRY_COMPARE(changes.count(), 1);
    QVERIFY(!reader->isDark());
    MirloEngineDestroy(engine);
  }
};

QTEST_MAIN(SystemColorsTest)
#include "tst_system_colors.moc"
