// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop URL launcher: which addresses it accepts, that accepted ones reach the system's
// handler and refused ones never do, and its registration through the engine.
#include <mirlo/plugins/desktop_url_launcher.h>
#include <mirlo/plugins/fake_url_launcher.h>
#include <mirlo/find_plugin.h>
#include <mirlo/testing/test_path.h>

#include <QtGui/QDesktopServices>
#include <QtTest/QtTest>


// Stands in for the browser and the mail program: QDesktopServices hands it the addresses.
class Handler : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public slots:
  // Looked up by the name "open" given to setUrlHandler(), so it must remain a slot taking one
  // QUrl.
  void open(const QUrl& url) { opened.append(url); }
};

// Exercises the launcher with QDesktopServices redirected to handler_, so that no real browser or
// mail program starts.
class UrlLauncherTest : public QObject {
  Q_OBJECT

  static constexpr const char* kSchemes[] = {"http",       "https", "mailto", "file",
                                             "javascript", "ftp",   "zoommtg"};
  Handler handler_;

private slots:
  // The schemes the launcher must refuse are redirected as well: if one slipped through, it would
  // show up in handler_.opened instead of reaching the desktop.
  void initTestCase() {
    for (const char* scheme : kSchemes)
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &handler_, "open");
  }
  // The redirection is process-wide and refers to handler_, so it is removed before that object
  // goes away.
  void cleanupTestCase() {
    for (const char* scheme : kSchemes)
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  // Qt Test calls this before each test function and each data row, so every comparison of opened
  // starts from an empty list.
  void init() { handler_.opened.clear(); }

  void launchesOnlyWellFormedWebMailAndFileAddresses_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("launchable");
    QTest::newRow("https page") << QUrl("https://docs.example.org/mirlo/#termsOfUse") << true;
    QTest::newRow("http with query") << QUrl("http://127.0.0.1:9400/auth?a=1&b=%20") << true;
    // QUrl lower-cases the scheme and isLaunchable() does so again, so capitals make no
    // difference.
    QTest::newRow("upper-case scheme") << QUrl("HTTPS://EXAMPLE.ORG") << true;
    QTest::newRow("mail") << QUrl("mailto:team@example.org") << true;
    QTest::newRow("local file") << QUrl::fromLocalFile("/tmp/terms.pdf") << true;
    // Refused because web addresses need a host; the mail row below fails likewise for its empty
    // path.
    QTest::newRow("web address without host") << QUrl("https://") << false;
    QTest::newRow("mail without address") << QUrl("mailto:") << false;
    QTest::newRow("script") << QUrl("javascript:alert(1)") << false;
    QTest::newRow("other program's scheme") << QUrl("zoommtg://join?confno=1") << false;
    QTest::newRow("ftp") << QUrl("ftp://example.org/file") << false;
    // Has no scheme, so it is refused as relative before any scheme is compared.
    QTest::newRow("relative") << QUrl("static/terms.pdf") << false;
    QTest::newRow("empty") << QUrl() << false;
    // The space is not allowed in a host, which leaves the QUrl invalid.
    QTest::newRow("malformed") << QUrl("http://exa mple.org", QUrl::StrictMode) << false;
  }

  void launchesOnlyWellFormedWebMailAndFileAddresses() {
    QFETCH(QUrl, url);
    QFETCH(bool, launchable);
    mirlo::plugins::DesktopUrlLauncher launcher;
    QCOMPARE(launcher.canLaunch(url), launchable);
    QCOMPARE(launcher.launch(url, QStringLiteral("_blank")), launchable);
    // The handler lives in this thread and is called directly, so no waiting is needed. One entry
    // after both calls also shows that canLaunch() opened nothing.
    QCOMPARE(handler_.opened, launchable ? QList<QUrl>{url} : QList<QUrl>{});
  }

  void registersThroughTheEngine() {
    MirloEngineRef engine = makeEngine();
    QVERIFY(engine);
    // Nothing is found before registration, so the later find must come from
    // UrlLauncherPluginRegister().
    QCOMPARE(mirlo::findPlugin<mirlo::plugins::UrlLauncher>(engine), nullptr);
    UrlLauncherPluginRegister(
        MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kUrlLauncherPluginName));
    // The application's way in: the typed interface.
    mirlo::plugins::UrlLauncher* published = mirlo::findPlugin<mirlo::plugins::UrlLauncher>(engine);
    QVERIFY(published);
    QVERIFY(published->canLaunch(QUrl("https://example.org/")));
    QVERIFY(!published->canLaunch(QUrl("javascript:alert(1)")));
    QVERIFY(published->launch(QUrl("https://example.org/"), QStringLiteral("_blank")));
    QCOMPARE(handler_.opened, QList<QUrl>{QUrl("https://example.org/")});
    MirloEngineDestroy(engine);
  }

  void fakeIsFoundLikeTheRealOneAndOpensNothing() {
    MirloEngineRef engine = makeEngine();
    QVERIFY(engine);
    // Lives on the stack until after MirloEngineDestroy(), so the engine never holds a dangling
    // pointer to it.
    mirlo::plugins::FakeUrlLauncher fake;
    fake.setLaunchable([](const QUrl& url) { return url.scheme() == "https"; });
    fake.publish(engine);
    // The same address must come back although publish() hands the object over as a QObject*.
    QCOMPARE(mirlo::findPlugin<mirlo::plugins::UrlLauncher>(engine), &fake);
    QVERIFY(!mirlo::findPlugin<mirlo::plugins::UrlLauncher>(engine)->canLaunch(QUrl("ftp://x")));
    QVERIFY(fake.launch(QUrl("https://a.example"), QStringLiteral("_blank")));
    // launch() applies the rule itself without going through canLaunch(), so the https address is
    // missing from the queries.
    QCOMPARE(fake.queries(), QList<QUrl>{QUrl("ftp://x")});
    QCOMPARE(fake.launches(), (QList<mirlo::plugins::FakeUrlLauncher::Launch>{
                                  {QUrl("https://a.example"), QStringLiteral("_blank")}}));
    QVERIFY(handler_.opened.isEmpty());
    MirloEngineDestroy(engine);  // the test's fake is not destroyed with the engine
  }

private:
  static MirloEngineRef makeEngine() {
    // Static, so the path that app_library_path points to stays valid after this function returns.
    static const QByteArray library = mirlo::testing::testPath("ENGINE_LIBRARY").toUtf8();  // any existing file: nothing is loaded
    // The braces zero every field that is not set below.
    MirloEngineProject project{};
    project.struct_size = sizeof project;
    project.app_library_path = library.constData();
    return MirloEngineCreate(&project);
  }
};

QTEST_MAIN(UrlLauncherTest)
#include "tst_url_launcher.moc"
