// SPDX-License-Identifier: GPL-3.0-or-later
// The application library as the engine runs it: platform services, start-up and the mounted
// root, through the engine's C interface as a host drives it.
#include <mirlo/app_interface.h>
#include <mirlo/build_config.h>
#include <mirlo/debug_log_route.h>
#include <mirlo/sign_in/google_token_storage.h>
#include <mirlo/engine.h>
#include <mirlo/plugins/fake_url_launcher.h>
#include <mirlo/plugins/firebase_auth.h>
#include <mirlo/plugins/firebase_core.h>
#include <mirlo/testing/missing_piece.h>
#include <mirlo/testing/test_path.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <mirlo/plugins/fake_system_colors.h>

#include <QtTest/QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Standard output (the debug log) of the engine and the application while it lives. The debug
// log's route goes in front of the test framework's own handler, which would otherwise take
// the lines into its report.
class StandardOutput {
public:
  StandardOutput() {
    if (!file_.open()) qFatal("cannot make a temporary file");
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    dup2(file_.handle(), STDOUT_FILENO);
  }
  ~StandardOutput() { restore(); }
  QStringList lines() {
    restore();
    file_.seek(0);
    // QtTest reports the toolkit's messages there too ("QWARN  : ...", indented continuations).
    static const QRegularExpression testOutput(QStringLiteral("^(Q[A-Z]+ +:|\\s)"));
    QStringList lines = QString::fromUtf8(file_.readAll()).split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return testOutput.match(line).hasMatch(); });
    return lines;
  }

private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
  mirlo::DebugLogRoute route_;
};

QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// Start-up may wait on the system (keychain, D-Bus) on a loaded machine: be patient.
constexpr int kStartUp = 30000;

// The plug-ins outlive every engine of the test, so that no engine destroys them.
mirlo::plugins::FakeSystemColors* systemColors;
mirlo::plugins::FakeUrlLauncher* urlLauncher;

// An engine running the real application library, with the plug-ins a host registers.
struct RunningApp {
  MirloViewControllerRef controller = nullptr;
  MirloEngineRef engine = nullptr;

  explicit RunningApp(bool withUrlLauncher, bool withFirebase = false) {
    MirloEngineProject project{};
    project.struct_size = sizeof(project);
    project.assets_path = "data/assets";
    project.icu_data_path = "data/icudtl.dat";
    static const QByteArray library = mirlo::testing::testPath("APP_LIBRARY").toUtf8();
    project.app_library_path = library.constData();
    MirloEngineRef created = MirloEngineCreate(&project);
    if (!created) return;
    MirloPluginRegistrarPublish(
        MirloEngineGetRegistrarForPlugin(created, "system_colors"),
        systemColors, nullptr);
    if (withUrlLauncher)
      urlLauncher->publish(created);
    if (withFirebase) {
      FirebaseAuthPluginRegister(
          MirloEngineGetRegistrarForPlugin(created, mirlo::plugins::kFirebaseAuthPluginName));
      FirebaseCorePluginRegister(
          MirloEngineGetRegistrarForPlugin(created, mirlo::plugins::kFirebaseCorePluginName));
    }
    controller = MirloViewControllerCreate(1280, 720, created);
    engine = MirloViewControllerGetEngine(controller);
  }
  ~RunningApp() { MirloViewControllerDestroy(controller); }

  QQuickWindow* window() const { return mirlo::engine::window(engine); }
  QQuickItem* item(const QString& name) const { return findItem(window()->contentItem(), name); }
};

// The home controller's lines of the debug log.
QStringList homeLines(QStringList lines) {
  lines.removeIf([](const QString& line) { return line != "false" && line != "true"; });
  return lines;
}

// Where the application keeps its key-value store in this process.
QString storeFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/mirlo.ini";
}

}  // namespace

class AppLibraryTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // Every run starts as on a fresh machine: no store, nobody kept signed in.
    QVERIFY(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively());
    systemColors = new mirlo::plugins::FakeSystemColors;
    urlLauncher = new mirlo::plugins::FakeUrlLauncher;
  }
  void init() { QFile::remove(storeFile()); }

  void firstStartShowsTheConsentPage() {
    StandardOutput output;
    {
      RunningApp app(true);
      QVERIFY(app.controller);
      QTRY_VERIFY_WITH_TIMEOUT(app.item("consentPage"), kStartUp);
      QCOMPARE(app.window()->title(), QString("MIRLO"));
    }
    // Creation of the home controller logs "false"; no render passes the consent gate.
    QCOMPARE(homeLines(output.lines()), QStringList({"false"}));
  }

  void storedConsentLeadsToTheSignInSlot() {
    {
      QSettings store(storeFile(), QSettings::IniFormat);
      store.setValue("consent", true);
    }
    StandardOutput output;
    {
      RunningApp app(true);
      QTRY_VERIFY_WITH_TIMEOUT(app.item("signInSlot"), kStartUp);
    }
    QCOMPARE(homeLines(output.lines()), QStringList({"false", "true"}));
  }

  void aStoreHoldingNoBooleanKeepsTheConsentPage() {
    {
      QSettings store(storeFile(), QSettings::IniFormat);
      store.setValue("consent", "perhaps");
    }
    RunningApp app(true);
    QTRY_VERIFY_WITH_TIMEOUT(app.item("consentPage"), kStartUp);
    QTest::qWait(200);
    QVERIFY(app.item("consentPage"));
  }

  void withTheIdentityPlatformAndNoServerTheRootIsMounted() {
    {
      QSettings store(storeFile(), QSettings::IniFormat);
      store.setValue("consent", true);
    }
    StandardOutput output;
    {
      RunningApp app(true, true);
      // Nobody kept signed in from an earlier run (the profile file is fresh): sign-in slot.
      QTRY_VERIFY_WITH_TIMEOUT(app.item("signInSlot"), kStartUp);
    }
    for (const QString& line : output.lines())
      QVERIFY2(!line.startsWith("Firebase initialisation failed"), qPrintable(line));
  }

  void withoutTheFirebasePlugInsStartUpGoesOn() {
    StandardOutput output;
    {
      RunningApp app(true);
      QTRY_VERIFY_WITH_TIMEOUT(app.item("consentPage"), kStartUp);
    }
    QVERIFY(output.lines().contains(
        "Firebase initialisation failed: the \"firebase_core\" plug-in is not registered"));
  }

  void everyStartDropsTheGoogleRefreshTokenOfItsClientOnly() {
    using mirlo::sign_in::GoogleTokenStorage;
    const GoogleTokenStorage ours(QString::fromUtf8(mirlo::config::GOOGLE_CLIENT_ID));
    const GoogleTokenStorage other("000000000000-other.apps.googleusercontent.com");
    mirlo::sign_in::GoogleTokenData data;
    data.accessToken = "access";
    data.scopes = {"openid"};
    if (const auto error = QCoro::waitFor(ours.save(data, "refresh-ours")))
      MIRLO_MISSING_PIECE(qPrintable("no keychain in this session: " + *error));
    QVERIFY(!QCoro::waitFor(other.save(data, "refresh-other")));
    {
      RunningApp app(true);
      QTRY_VERIFY_WITH_TIMEOUT(app.item("consentPage"), kStartUp);
      QTRY_COMPARE(QCoro::waitFor(ours.readRefreshToken()).status,
                   mirlo::SecretStore::Status::NotFound);
    }
    // The rest of what the client kept stays, and so does everything of other client IDs.
    QCOMPARE(QCoro::waitFor(ours.load()).tokens.value_or(mirlo::sign_in::GoogleTokenData{}).accessToken,
             QString("access"));
    const auto otherToken = QCoro::waitFor(other.readRefreshToken());
    QCOMPARE(otherToken.status, mirlo::SecretStore::Status::Ok);
    QCOMPARE(otherToken.secret, QByteArray("refresh-other"));
    QCoro::waitFor(other.removeRefreshToken());
  }

  void followsTheSystemsBrightness() {
    systemColors->set(true);
    RunningApp app(true);
    QTRY_VERIFY_WITH_TIMEOUT(app.item("consentLogo"), kStartUp);
    const auto logo = [&] { return app.item("consentLogo")->property("source").toUrl().fileName(); };
    QCOMPARE(logo(), QString("logo_white.png"));  // opened dark, not faded into it
    systemColors->set(false);
    QTRY_COMPARE(logo(), QString("logo_black.png"));
  }

  void aMissingPlugInIsLoggedAndStartUpGoesOn() {
    StandardOutput output;
    {
      RunningApp app(false);
      QTRY_VERIFY_WITH_TIMEOUT(app.item("consentPage"), kStartUp);
    }
    QVERIFY(output.lines().contains(
        "Could not register URL launcher: the \"url_launcher\" plug-in is not registered"));
  }
};

QTEST_MAIN(AppLibraryTest)
#include "tst_app_library.moc"
