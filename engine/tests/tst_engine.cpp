// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's C interface, driven as a host drives it, against a test application library.
#include "test_app/test_probe.h"

#include <mirlo/app_interface.h>
#include <mirlo/engine.h>
#include <mirlo/find_plugin.h>
#include <mirlo/testing/test_path.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtGui/QFontDatabase>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <functional>

namespace {

// The engine's messages (the logging category "mirlo.engine") while work runs, one a line;
// every other message goes on as before.
QString captureEngineMessages(const std::function<void()>& work) {
  // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture and
  // reaches the list and the former handler through statics. Hence one capture at a time.
  static QStringList* lines = nullptr;
  static QtMessageHandler previous = nullptr;
  QStringList captured;
  lines = &captured;
  previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "mirlo.engine") == 0)
      lines->append(message);
    else
      previous(type, context, message);
  });
  work();
  // The handler writes to a list local to this function, so it has to be gone before the function
  // returns.
  qInstallMessageHandler(previous);
  return captured.join(u'\n');
}

QByteArray testAppLibrary() { return mirlo::testing::testPath("TEST_APP_LIBRARY").toUtf8(); }

// Owns what its description points to: the description holds raw pointers into libraryPath and
// argv, and argv into arguments. It must therefore stay in place until MirloEngineCreate has
// copied the texts.
struct Project {
  QByteArray libraryPath;
  QList<QByteArray> arguments;
  std::vector<const char*> argv;
  MirloEngineProject description{};

  explicit Project(QByteArray library, QList<QByteArray> args = {})
      : libraryPath(std::move(library)), arguments(std::move(args)) {
    for (const QByteArray& argument : arguments)
      argv.push_back(argument.constData());
    description.struct_size = sizeof(MirloEngineProject);
    // This folder need not exist: resolveProject makes the path absolute and checks the presence
    // of the library alone.
    description.assets_path = "data/assets";
    description.icu_data_path = "data/icudtl.dat";
    description.app_library_path = libraryPath.constData();
    description.entry_point = nullptr;
    description.entry_argument_count = int(argv.size());
    // Without arguments the pair is a null array and a count of 0, which resolveProject accepts.
    description.entry_arguments = argv.empty() ? nullptr : argv.data();
  }
};

QByteArray rootQmlUrl() { return QUrl::fromLocalFile(mirlo::testing::testPath("TEST_ROOT_QML")).toEncoded(); }

// A host's engine, set up up to the point where the application starts.
struct RunningEngine {
  // Lives in this object, whose destructor destroys the controller, and the engine with it, before
  // the members go. The application can thus use the probe as long as it runs.
  TestProbe probe;
  MirloViewControllerRef controller = nullptr;
  MirloEngineRef engine = nullptr;

  explicit RunningEngine(Project& project, QSize size = {640, 480}) {
    MirloEngineRef created = MirloEngineCreate(&project.description);
    if (!created)
      return;
    // Published before the controller exists, and so before the application can look for it.
    // Without a destroy function the registrar leaves the probe alone, which is no heap object.
    MirloPluginRegistrarPublish(MirloEngineGetRegistrarForPlugin(created, kTestProbeName), &probe,
                                nullptr);
    // The controller takes the engine over, so the destructor has just the controller to destroy.
    controller = MirloViewControllerCreate(size.width(), size.height(), created);
    engine = MirloViewControllerGetEngine(controller);
  }
  ~RunningEngine() { MirloViewControllerDestroy(controller); }
  QQuickWindow* window() const { return mirlo::engine::window(engine); }
};

// A frame callback whose user data is the address of the test's counter.
void countCall(void* count) { ++*static_cast<int*>(count); }

}  // namespace

// Two plug-in interfaces, as the native plug-ins declare theirs.
class ColoursPlugin : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kPluginName = "system_colors";
};
class LauncherPlugin : public QObject {
  Q_OBJECT
public:
  // findPluginTakesOnlyItsInterface publishes a ColoursPlugin under this name, so that the name
  // fits and the type does not.
  static constexpr const char* kPluginName = "url_launcher";
};

// The tests share no engine. A slot ending in _data fills the table for the slot of the same name
// without the ending, which Qt Test then runs once per row.
class EngineTest : public QObject {
  Q_OBJECT

private slots:
  void unusableProjectGivesNoEngine_data() {
    QTest::addColumn<QByteArray>("libraryPath");
    QTest::addColumn<QString>("expectedMessage");
    QTest::newRow("absolute path, no file")
        << QByteArray("/nonexistent/data/app.so")
        << QStringLiteral("the application library /nonexistent/data/app.so does not exist");
    // Relative paths belong to the executable's folder, whatever the working folder is.
    const QString besideExecutable = QCoreApplication::applicationDirPath() + "/data/app.so";
    QTest::newRow("relative path, no file")
        << QByteArray("data/app.so")
        << QStringLiteral("the application library %1 does not exist").arg(besideExecutable);
  }

  void unusableProjectGivesNoEngine() {
    QFETCH(QByteArray, libraryPath);
    QFETCH(QString, expectedMessage);
    // Moves the working folder away from the executable's, so that a relative path wrongly based
    // on it would show in the message. The change stays in force for the tests that follow.
    QDir::setCurrent(QDir::tempPath());
    Project project(libraryPath);
    // Starts as a value other than null, so that the null checked below must come from the call.
    MirloEngineRef engine = reinterpret_cast<MirloEngineRef>(1);
    const QString message =
        captureEngineMessages([&] { engine = MirloEngineCreate(&project.description); });
    QCOMPARE(engine, nullptr);
    QVERIFY2(message.contains(expectedMessage), qPrintable(message));
  }

  void libraryWithoutTheEntriesGivesNoViewController_data() {
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QByteArray>("entryPoint");
    QTest::addColumn<QString>("expectedMessage");
    // A real shared library, but not an application library.
    QTest::newRow("no entries at all")
        << mirlo::testing::testPath("ENGINE_LIBRARY").toUtf8() << QByteArray()
        << QStringLiteral("does not export mirlo_app_register_platform_services");
    // This library has the default entries, so the message has to come from the search for the
    // named one.
    QTest::newRow("named entry missing")
        << mirlo::testing::testPath("TEST_APP_LIBRARY").toUtf8() << QByteArray("mirlo_app_other_main")
        << QStringLiteral("does not export mirlo_app_other_main");
  }

  void libraryWithoutTheEntriesGivesNoViewController() {
    QFETCH(QByteArray, library);
    QFETCH(QByteArray, entryPoint);
    QFETCH(QString, expectedMessage);
    Project project(library);
    // An empty column stands for no name, which the host expresses as null.
    project.description.entry_point = entryPoint.isEmpty() ? nullptr : entryPoint.constData();
    MirloEngineRef engine = MirloEngineCreate(&project.description);
    // The engine is made all the same, since resolveProject looks no further than the library
    // file. The entries are searched for when the view controller is created.
    QVERIFY(engine);
    MirloViewControllerRef controller = reinterpret_cast<MirloViewControllerRef>(1);
    const QString message =
        captureEngineMessages([&] { controller = MirloViewControllerCreate(64, 64, engine); });
    // No engine is destroyed here: the failed creation took it and destroyed it.
    QCOMPARE(controller, nullptr);
    QVERIFY2(message.contains(expectedMessage), qPrintable(message));
  }

  void namedEntryRunsInsteadOfTheDefault() {
    Project project(testAppLibrary(), {rootQmlUrl()});
    project.description.entry_point = "mirlo_app_main";
    RunningEngine running(project);
    // The probe's flag turns true when the entry has run and has mounted its first argument as the
    // root.
    QTRY_VERIFY(running.probe.mounted);
  }

  void startsApplicationFromEventLoopInOrder() {
    // The second argument has a character outside ASCII and the third is empty; both must arrive
    // unchanged and in their places.
    Project project(testAppLibrary(), {rootQmlUrl(), "Überschwimmen", ""});
    RunningEngine running(project);
    QVERIFY(running.controller);
    // The controller's constructor queued the start on a zero timer, and no event loop has run
    // since.
    QVERIFY2(running.probe.calls.empty(), "the entry ran before the host finished its set-up");

    // QTRY_COMPARE runs the event loop while it waits, which lets the queued start happen.
    QTRY_COMPARE(running.probe.calls.size(), size_t(2));
    QCOMPARE(running.probe.calls,
             (std::vector<std::string>{"register_platform_services", "main"}));
    QCOMPARE(running.probe.arguments,
             (std::vector<std::string>{rootQmlUrl().toStdString(), "Überschwimmen", ""}));
    QVERIFY(running.probe.viewReadyAtMain);
  }

  void mountRootFillsTheView() {
    Project project(testAppLibrary(), {rootQmlUrl()});
    RunningEngine running(project, {320, 200});
    QTRY_VERIFY(running.probe.mounted);
    auto* view = running.window();
    // The controller takes physical pixels and the window reports logical ones, so equality needs
    // a screen scale of 1. At a scale of 2, logicalSize would give 160 x 100.
    QCOMPARE(view->size(), QSize(320, 200));
    // value(0) gives null for an empty list, so a root that is lacking fails the check below
    // instead of reading past the end.
    QQuickItem* root = view->contentItem()->childItems().value(0);
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("testRoot"));
    QCOMPARE(QSizeF(root->width(), root->height()), QSizeF(320, 200));
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    view->resize(400, 300);
    // Waits, because the window system may confirm the new size later. The root follows because
    // the view resizes its root object to itself.
    QTRY_COMPARE(QSizeF(root->width(), root->height()), QSizeF(400, 300));
  }

  void mountRootReportsBadQml() {
    Project project(testAppLibrary());
    RunningEngine running(project);
    // Without arguments main mounts nothing. Once both calls are recorded, the start is over and
    // cannot mix with the mount below.
    QTRY_COMPARE(running.probe.calls.size(), size_t(2));
    // True at first, so that false has to come from mountRoot.
    bool mounted = true;
    const QString message = captureEngineMessages([&] {
      mounted = mirlo::engine::mountRoot(running.engine, QUrl("file:///nonexistent/root.qml"));
    });
    QVERIFY(!mounted);
    QVERIFY2(message.contains("cannot mount file:///nonexistent/root.qml"), qPrintable(message));
  }

  // Mounted right after being prepared, the root is still being read in the background: the
  // mount finishes the reading and either shows the root or says what is wrong with it.
  void preparedRootIsMountedAtOnceOrReportsItsErrors_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QString>("error");
    // An empty error column marks the row whose mount must succeed.
    QTest::newRow("readable") << QByteArray("import QtQuick\nItem { objectName: \"testRoot\" }\n")
                              << QString();
    // The value after "objectName:" is left out, which is a syntax error. The expected text is
    // just a part of the parser's message.
    QTest::newRow("broken") << QByteArray("import QtQuick\nItem { objectName: }\n")
                            << QString("Expected token");
  }
  void preparedRootIsMountedAtOnceOrReportsItsErrors() {
    QFETCH(QByteArray, qml);
    QFETCH(QString, error);
    // The X's are replaced to make the name unique and the .qml ending stays. Declared before the
    // engine, the file is removed after the engine is gone.
    QTemporaryFile file(QDir::tempPath() + "/root-XXXXXX.qml");
    QVERIFY(file.open());
    file.write(qml);
    // Closing writes the buffered text out, so that the loader can read it; the file itself stays
    // until the object goes.
    file.close();
    const QUrl url = QUrl::fromLocalFile(file.fileName());
    Project project(testAppLibrary());  // no argument: the application mounts nothing itself
    RunningEngine running(project);
    QTRY_COMPARE(running.probe.calls.size(), size_t(2));

    // No event loop runs between this call and the mount, so the mount cannot count on a finished
    // reading having been reported.
    mirlo::engine::prepareRoot(running.engine, url);
    bool mounted = false;
    const QString message =
        captureEngineMessages([&] { mounted = mirlo::engine::mountRoot(running.engine, url); });
    QCOMPARE(mounted, error.isEmpty());
    QQuickItem* root = running.window()->contentItem()->childItems().value(0);
    if (error.isEmpty()) {
      QVERIFY(root);
      QCOMPARE(root->objectName(), QStringLiteral("testRoot"));
    } else {
      // A failed mount must leave the window without content.
      QVERIFY(!root);
      QVERIFY2(message.contains("cannot mount") && message.contains(error), qPrintable(message));
    }
  }

  void hiddenViewCallsBackOnceAfterRootIsMounted() {
    Project project(testAppLibrary());  // no argument: the application mounts nothing itself
    RunningEngine running(project);
    int calls = 0;
    MirloEngineSetNextFrameCallback(running.engine, countCall, &calls);
    // Has no effect yet: scheduleFrameOfHiddenView returns at once while no root is mounted, and
    // the callback stays stored.
    MirloViewControllerForceRedraw(running.controller);
    QTRY_COMPARE(running.probe.calls.size(), size_t(2));
    // Gives a frame scheduled by mistake the time to be drawn and to call back.
    QTest::qWait(100);
    QCOMPARE(calls, 0);  // nothing of the application's to draw yet
    QVERIFY(!running.window()->isVisible());

    // Made before the mount, so that it sees the very first frame of the window.
    QSignalSpy frames(running.window(), &QQuickWindow::frameSwapped);
    // mountRoot finds the waiting callback and schedules the frame itself, so no further redraw
    // request is needed.
    QVERIFY(mirlo::engine::mountRoot(running.engine, QUrl(QString::fromUtf8(rootQmlUrl()))));
    QTRY_COMPARE(calls, 1);
#if defined(_WIN32)
    QVERIFY(!running.window()->isVisible());  // drawn off screen, the host's window still hidden
    running.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(running.window()));
#else
    // A top-level window draws on screen: shown with the root, it answered with that frame.
    QVERIFY(running.window()->isVisible());
    QVERIFY(frames.count() >= 1);
#endif

    // callBack empties the stored callback before it calls it, so another frame finds nothing to
    // call.
    MirloViewControllerForceRedraw(running.controller);
    QTest::qWait(100);
    QCOMPARE(calls, 1);  // once only
  }

  void shownViewCallsBackAfterNextFrame() {
    Project project(testAppLibrary(), {rootQmlUrl()});
    RunningEngine running(project);
    QTRY_VERIFY(running.probe.mounted);
    running.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(running.window()));
    // Lets the frames that came with showing the window pass, so that the spy below starts from a
    // quiet view.
    QTest::qWait(100);

    int calls = 0;
    QSignalSpy frames(running.window(), &QQuickWindow::frameSwapped);
    // The view notes how many frames were swapped so far, and a later one has to answer. If 3 were
    // swapped, a notice for frame 3 still in the queue is ignored and frame 4 calls back.
    MirloEngineSetNextFrameCallback(running.engine, countCall, &calls);
    MirloViewControllerForceRedraw(running.controller);
    QTRY_COMPARE(calls, 1);
    QVERIFY(frames.count() >= 1);
    MirloViewControllerForceRedraw(running.controller);
    // A further frame has to be seen before the count means anything: without one, a callback made
    // twice would go unnoticed.
    QTRY_VERIFY(frames.count() >= 2);
    // The notice of a frame reaches the GUI thread through its event queue, after the swap that
    // the spy counts; the wait lets it arrive.
    QTest::qWait(50);
    QCOMPARE(calls, 1);
  }

  void registrarPublishesFindsAndDestroys() {
    // Static, so that the lambda below can use it without a capture and still convert to the C
    // function pointer.
    static std::vector<std::string> destroyed;
    destroyed.clear();
    static auto destroy = [](void* instance) {
      destroyed.push_back(*static_cast<std::string*>(instance));
      delete static_cast<std::string*>(instance);
    };
    Project project(testAppLibrary());
    MirloEngineRef engine = MirloEngineCreate(&project.description);
    QVERIFY(engine);
    MirloPluginRegistrarRef colours = MirloEngineGetRegistrarForPlugin(engine, "system_colors");
    QCOMPARE(MirloEngineGetRegistrarForPlugin(engine, "system_colors"), colours);
    MirloPluginRegistrarRef launcher = MirloEngineGetRegistrarForPlugin(engine, "url_launcher");
    QVERIFY(launcher != colours);
    // The registrar exists but holds no instance yet, which looks the same as an unknown name.
    QCOMPARE(MirloEngineFindPlugin(engine, "url_launcher"), nullptr);

    auto* first = new std::string("colours, first");
    MirloPluginRegistrarPublish(colours, first, destroy);
    MirloPluginRegistrarPublish(launcher, new std::string("launcher"), destroy);
    QCOMPARE(MirloEngineFindPlugin(engine, "system_colors"), first);
    QCOMPARE(MirloEngineFindPlugin(engine, "unknown"), nullptr);

    auto* second = new std::string("colours, second");
    // Replacing an instance destroys the former one at once, while the registrar keeps its place
    // in the order.
    MirloPluginRegistrarPublish(colours, second, destroy);
    QCOMPARE(destroyed, (std::vector<std::string>{"colours, first"}));
    QCOMPARE(MirloEngineFindPlugin(engine, "system_colors"), second);

    MirloViewControllerRef controller = MirloViewControllerCreate(64, 64, engine);
    QVERIFY(controller);
    QCOMPARE(MirloViewControllerGetEngine(controller), engine);
    // The engine changed hands without being destroyed, so the count is still the 1 from the
    // replacement.
    QCOMPARE(destroyed.size(), size_t(1));
    // Instances go by the order in which registrars were first requested, not by when they were
    // published. "system_colors" was requested first and goes last, although its second instance
    // is newer than the launcher's.
    MirloViewControllerDestroy(controller);
    // The last registered goes first.
    QCOMPARE(destroyed, (std::vector<std::string>{"colours, first", "launcher", "colours, second"}));
  }

  // A plug-in is found by its interface; an instance of another type under its name is not.
  void findPluginTakesOnlyItsInterface() {
    Project project(testAppLibrary());
    MirloEngineRef engine = MirloEngineCreate(&project.description);
    QVERIFY(engine);
    // Nothing is published under the name yet.
    QCOMPARE(mirlo::findPlugin<ColoursPlugin>(engine), nullptr);
    auto* colours = new ColoursPlugin;
    // The instance travels as void*, which loses its type, so both ends have to agree on QObject*.
    // Deleting through it is right for a derived object because QObject's destructor is virtual.
    const auto destroy = [](void* instance) { delete static_cast<QObject*>(instance); };
    MirloPluginRegistrarPublish(MirloEngineGetRegistrarForPlugin(engine, "system_colors"),
                                static_cast<QObject*>(colours), destroy);
    MirloPluginRegistrarPublish(MirloEngineGetRegistrarForPlugin(engine, "url_launcher"),
                                static_cast<QObject*>(new ColoursPlugin), destroy);
    QCOMPARE(mirlo::findPlugin<ColoursPlugin>(engine), colours);
    QCOMPARE(mirlo::findPlugin<LauncherPlugin>(engine), nullptr);
    // No view controller took this engine, so the test destroys it, and both plug-in objects with
    // it.
    MirloEngineDestroy(engine);
  }

  void destroyingAnUnusedEngineDestroysItsPlugins() {
    static int destroyedCount = 0;
    Project project(testAppLibrary());
    MirloEngineRef engine = MirloEngineCreate(&project.description);
    QVERIFY(engine);
    // The counter itself serves as the instance: the destroy function gets its address and adds 1,
    // so a second destruction would give 2.
    MirloPluginRegistrarPublish(MirloEngineGetRegistrarForPlugin(engine, "p"), &destroyedCount,
                                [](void* count) { ++*static_cast<int*>(count); });
    MirloEngineDestroy(engine);
    QCOMPARE(destroyedCount, 1);
  }

  void reloadingFontsRebuildsTheFontDatabase() {
    Project project(testAppLibrary());
    RunningEngine running(project);
    // Connected once the engine is running, so that signals from its start are not counted.
    QSignalSpy rebuilt(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    MirloEngineReloadSystemFonts(running.engine);
    QCOMPARE(rebuilt.count(), 1);
    QVERIFY(!QFontDatabase::families().isEmpty());  // enumerated again on demand
  }

  void viewHasNativeWindowAndAssetsPath() {
    Project project(testAppLibrary());
    RunningEngine running(project);
    QVERIFY(MirloViewGetNativeWindow(MirloViewControllerGetView(running.controller)) != 0);
    // The project gives "data/assets"; the expected path shows that it was based on the
    // executable's folder, not on the working folder.
    QCOMPARE(mirlo::engine::assetsPath(running.engine),
             QCoreApplication::applicationDirPath() + "/data/assets");
    // Off Windows, null means the primary screen, and 96 means its scale is 1; a scale of 1.5
    // would give 144.
    QCOMPARE(MirloGetDpiForMonitor(nullptr), 96u);
  }
};

// Makes the application object before the tests run. Engine finds it and creates none of its own,
// so the application outlives the engines made and destroyed by the tests.
QTEST_MAIN(EngineTest)
#include "tst_engine.moc"
