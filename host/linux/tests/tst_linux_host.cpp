// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux host as a user runs it: a staged copy of `mirlo` with a test application library
// as data/app.so, on the X server of the test session (xcb).
#include "x11_windows.h"

#include <mirlo/testing/test_path.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// A folder laid out as the installed application: mirlo, and data/app.so when given.
std::unique_ptr<QTemporaryDir> stage(const QString& applicationLibrary) {
  QDir(mirlo::testing::testPath("SCRATCH_DIR")).mkpath(QStringLiteral("."));
  auto folder = std::make_unique<QTemporaryDir>((mirlo::testing::testPath("SCRATCH_DIR") + QStringLiteral("/stage-XXXXXX")));
  if (!folder->isValid())
    return nullptr;
  const QString executable = folder->filePath(QStringLiteral("mirlo"));
  if (!QFile::copy(mirlo::testing::testPath("MIRLO_EXECUTABLE"), executable))
    return nullptr;
  QFile::setPermissions(executable, QFile::permissions(mirlo::testing::testPath("MIRLO_EXECUTABLE")));
  if (!applicationLibrary.isEmpty()) {
    QDir(folder->path()).mkpath(QStringLiteral("data/assets"));
    if (!QFile::copy(applicationLibrary, folder->filePath(QStringLiteral("data/app.so"))))
      return nullptr;
  }
  return folder;
}

// The staged copy's own library path does not reach the build's libraries.
void prepare(QProcess& process, const QString& scaleFactor = QStringLiteral("1")) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
  environment.insert(QStringLiteral("LD_LIBRARY_PATH"), mirlo::testing::testPath("STAGE_DIR"));
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(QDir::tempPath());  // the data folder is found from the executable
}

void start(QProcess& process, const QTemporaryDir& folder, const QStringList& arguments,
           const QString& scaleFactor = QStringLiteral("1")) {
  prepare(process, scaleFactor);
  process.start(folder.filePath(QStringLiteral("mirlo")), arguments);
}

}  // namespace

class LinuxHostTest : public QObject {
  Q_OBJECT

  X11Windows x11_;

  // Waits for the process's window to be mapped; meanwhile checks that it never is before the
  // application started mounting its root.
  std::optional<X11Window> waitForWindow(QProcess& process, QByteArray* output) {
    if (!process.waitForStarted(20000))
      return std::nullopt;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && process.state() == QProcess::Running) {
      std::optional<X11Window> window = x11_.mappedWindowOf(process.processId());
      process.waitForReadyRead(0);
      *output += process.readAllStandardOutput();
      if (window) {
        if (!output->contains("mounting\n")) {
          qWarning("the window was shown before the application mounted its root");
          return std::nullopt;
        }
        return window;
      }
      QTest::qWait(10);
    }
    qWarning() << "no window; standard error:" << process.readAllStandardError();
    return std::nullopt;
  }

  void closeAndExpectExitZero(QProcess& process, quint32 window) {
    x11_.close(window);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
  }

private slots:
  void initTestCase() { QVERIFY2(x11_.connected(), "needs an X server in DISPLAY (Xvfb)"); }

  void failingSetUpExitsOneWithAMessage_data() {
    QTest::addColumn<QString>("applicationLibrary");
    QTest::addColumn<QStringList>("expectedMessages");
    QTest::newRow("no application library")
        << QString() << QStringList{QStringLiteral("/data/app.so does not exist")};
    QTest::newRow("not an application library")
        << mirlo::testing::testPath("NOT_AN_APPLICATION_LIBRARY")
        << QStringList{QStringLiteral("does not export mirlo_app_register_platform_services"),
                       QStringLiteral("Failed to create view controller.")};
  }

  void failingSetUpExitsOneWithAMessage() {
    QFETCH(QString, applicationLibrary);
    QFETCH(QStringList, expectedMessages);
    auto folder = stage(applicationLibrary);
    QVERIFY(folder);
    QProcess process;
    start(process, *folder, {});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);  // no crash
    QCOMPARE(process.exitCode(), 1);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    for (const QString& expected : expectedMessages)
      QVERIFY2(errors.contains(expected), qPrintable(errors));
  }

  // The terminal's options answer at once: without a display and without an application
  // library, any attempt to start the engine or open a window would fail instead.
  void answersTerminalOptionsWithoutWindow_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expectedStart");
    QTest::newRow("--version") << QStringLiteral("--version")
                               << QStringLiteral("mirlo " MIRLO_VERSION " (development configuration)\n");
    QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("Usage: mirlo ");
    QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("Usage: mirlo ");
  }

  void answersTerminalOptionsWithoutWindow() {
    QFETCH(QString, option);
    QFETCH(QString, expectedStart);
    auto folder = stage(QString());
    QVERIFY(folder);
    QProcess process;
    prepare(process);
    QProcessEnvironment environment = process.processEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(folder->filePath(QStringLiteral("mirlo")), {option});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(output.startsWith(expectedStart), qPrintable(output));
    QCOMPARE(process.readAllStandardError(), QByteArray());
  }

  void showsTitledWindowWithFirstFrameAndExitsZeroOnClose_data() {
    QTest::addColumn<QString>("scaleFactor");
    QTest::addColumn<QSize>("physicalSize");
    QTest::newRow("100 %") << QStringLiteral("1") << QSize(1280, 720);
    QTest::newRow("200 %") << QStringLiteral("2") << QSize(2560, 1440);
  }

  void showsTitledWindowWithFirstFrameAndExitsZeroOnClose() {
    QFETCH(QString, scaleFactor);
    QFETCH(QSize, physicalSize);
    auto folder = stage(mirlo::testing::testPath("HOST_TEST_APP"));
    QVERIFY(folder);
    QProcess process;
    // The application takes its time to mount: the window must wait for it.
    start(process, *folder, {QStringLiteral("--mount-after-ms=500")}, scaleFactor);
    QByteArray output;
    const std::optional<X11Window> window = waitForWindow(process, &output);
    QVERIFY(window);
    QCOMPARE(window->title, QStringLiteral("MIRLO"));
    QCOMPARE(window->size, physicalSize);  // 1280 by 720 logical pixels
    closeAndExpectExitZero(process, window->id);
  }

  // The shipped application, closed a few times in a row: nothing of what it leaves running
  // (keychain and D-Bus workers, process-wide clients) may turn a close into a crash.
  void realApplicationExitsZeroOnClose() {
    auto folder = stage(mirlo::testing::testPath("APPLICATION_LIBRARY"));
    QVERIFY(folder);
    for (int round = 0; round < 3; ++round) {
      QProcess process;
      start(process, *folder, {});
      QVERIFY(process.waitForStarted(20000));
      std::optional<X11Window> window;
      QTRY_VERIFY_WITH_TIMEOUT((window = x11_.mappedWindowOf(process.processId())), 20000);
      QCOMPARE(window->title, QStringLiteral("MIRLO"));
      // The home controller's first debug-log line: the application really runs.
      QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 20000);
      QCOMPARE(process.readLine(), QByteArray("false\n"));
      closeAndExpectExitZero(process, window->id);
      if (QTest::currentTestFailed())
        return;
    }
  }

  void handsArgumentsAsUtf8AndRegistersPlugins() {
    auto folder = stage(mirlo::testing::testPath("HOST_TEST_APP"));
    QVERIFY(folder);
    QProcess process;
    prepare(process);
    // A shell puts bytes that are not UTF-8 in the last argument.
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"),
                          QStringLiteral("exec \"$0\" \"$@\" \"$(printf 'a\\377b')\""),
                          folder->filePath(QStringLiteral("mirlo")),
                          QStringLiteral("Überschwimmen 水泳"), QString(),
                          QStringLiteral("two words")});
    process.start();
    QByteArray output;
    const std::optional<X11Window> window = waitForWindow(process, &output);
    QVERIFY(window);
    QVERIFY2(output.startsWith("register_platform_services\n"), output.constData());
    QVERIFY2(output.contains(R"(arguments: ["Überschwimmen 水泳","","two words",""])"),
             output.constData());
    QVERIFY2(output.contains("plugins: system_colors firebase_auth firebase_core url_launcher\n"),
             output.constData());
    closeAndExpectExitZero(process, window->id);
  }
};

QTEST_GUILESS_MAIN(LinuxHostTest)
#include "tst_linux_host.moc"
