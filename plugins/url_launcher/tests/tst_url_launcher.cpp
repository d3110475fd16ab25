// The desktop URL launcher: which addresses it accepts, that accepted ones reach the system's
// handler and refused ones never do, and its registration through the engine.
#include <mirlo/plugins/desktop_url_launcher.h>
#include <mirlo/plugins/fake_url_launcher.h>

#include <QtGui/QDesktopServices>
#include <QtTest/QtTest>

#include <qcoro/qcorotask.h>

// Stands in for the browser and the mail program: QDesktopServices hands it the addresses.
class Handler : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public slots:
  void open(const QUrl& url) { opened.append(url); }
};

class UrlLauncherTest : public QObject {
  Q_OBJECT

  static constexpr const char* kSchemes[] = {"http",       "https", "mailto", "file",
                                             "javascript", "ftp",   "zoommtg"};
  Handler handler_;

private slots:
  void initTestCase() {
    for (const char* scheme : kSchemes)
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &handler_, "open");
  }
  void cleanupTestCase() {
    for (const char* scheme : kSchemes)
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  void init() { handler_.opened.clear(); }

  void launchesOnlyWellFormedWebMailAndFileAddresses_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("launchable");
    QTest::newRow("https page") << QUrl("https://docs.example.org/mirlo/#termsOfUse") << true;
    QTest::newRow("http with query") << QUrl("http://127.0.0.1:9400/auth?a=1&b=%20") << true;
    QTest::newRow("upper-case scheme") << QUrl("HTTPS://EXAMPLE.ORG") << true;
    QTest::newRow("mail") << QUrl("mailto:team@example.org") << true;
    QTest::newRow("local file") << QUrl::fromLocalFile("/tmp/terms.pdf") << true;
    QTest::newRow("web address without host") << QUrl("https://") << false;
    QTest::newRow("mail without address") << QUrl("mailto:") << false;
    QTest::newRow("script") << QUrl("javascript:alert(1)") << false;
    QTest::newRow("other program's scheme") << QUrl("zoommtg://join?confno=1") << false;
    QTest::newRow("ftp") << QUrl("ftp://example.org/file") << false;
    QTest::newRow("relative") << QUrl("static/terms.pdf") << false;
    QTest::newRow("empty") << QUrl() << false;
    QTest::newRow("malformed") << QUrl("http://exa mple.org", QUrl::StrictMode) << false;
  }

  void launchesOnlyWellFormedWebMailAndFileAddresses() {
    QFETCH(QUrl, url);
    QFETCH(bool, launchable);
    mirlo::plugins::DesktopUrlLauncher launcher;
    QCOMPARE(QCoro::waitFor(launcher.canLaunch(url)), launchable);
    QCOMPARE(launcher.launch(url, QStringLiteral("_blank")), launchable);
    QCOMPARE(handler_.opened, launchable ? QList<QUrl>{url} : QList<QUrl>{});
  }

  void registersThroughTheEngine() {
    const QByteArray library(ENGINE_LIBRARY);  // any existing file will do: nothing is loaded
    MirloEngineProject project{};
    project.struct_size = sizeof project;
    project.app_library_path = library.constData();
    MirloEngineRef engine = MirloEngineCreate(&project);
    QVERIFY(engine);
    QCOMPARE(mirlo::plugins::findUrlLauncher(engine), nullptr);

    UrlLauncherPluginRegister(
        MirloEngineGetRegistrarForPlugin(engine, mirlo::plugins::kUrlLauncherPluginName));
    mirlo::plugins::UrlLauncher* launcher = mirlo::plugins::findUrlLauncher(engine);
    QVERIFY(launcher);
    QVERIFY(QCoro::waitFor(launcher->canLaunch(QUrl("https://example.org/"))));
    QVERIFY(launcher->launch(QUrl("https://example.org/"), QStringLiteral("_blank")));
    QCOMPARE(handler_.opened, QList<QUrl>{QUrl("https://example.org/")});
    MirloEngineDestroy(engine);
  }

  void fakeAnswersOnALaterTurnAndRecords() {
    mirlo::plugins::FakeUrlLauncher fake;
    fake.setLaunchable([](const QUrl& url) { return url.scheme() == "https"; });
    auto pending = fake.canLaunch(QUrl("ftp://x"));
    QVERIFY(!pending.isReady());
    QVERIFY(!QCoro::waitFor(std::move(pending)));
    QVERIFY(fake.launch(QUrl("https://a.example"), QStringLiteral("_blank")));
    QCOMPARE(fake.queries(), QList<QUrl>{QUrl("ftp://x")});
    QCOMPARE(fake.launches().size(), 1);
    QCOMPARE(fake.launches().first().windowName, QStringLiteral("_blank"));
    QVERIFY(handler_.opened.isEmpty());
  }
};

QTEST_MAIN(UrlLauncherTest)
#include "tst_url_launcher.moc"
