// SPDX-License-Identifier: GPL-3.0-or-later
// The two Firebase plug-ins as the host registers them and the application finds them: through
// the engine's registrar, by name. The registrar here is the test's own.
#include <mirlo/engine.h>
#include <mirlo/firebase/testing/auth_emulator.h>
#include <mirlo/plugins/firebase_auth.h>
#include <mirlo/plugins/firebase_core.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <map>
#include <string>

using namespace mirlo;
using firebase::testing::AuthEmulator;
using firebase::testing::wait;

namespace {
struct Published {
  void* instance;
  MirloPluginDestroyFn destroy;
};
std::map<std::string, Published> published;
}  // namespace

// The registrar handed to a plug-in is the name it is registered under.
extern "C" void MirloPluginRegistrarPublish(MirloPluginRegistrarRef registrar, void* instance,
                                            MirloPluginDestroyFn destroy) {
  published[reinterpret_cast<const char*>(registrar)] = {instance, destroy};
}

namespace {
MirloPluginRegistrarRef registrarFor(const char* name) {
  return reinterpret_cast<MirloPluginRegistrarRef>(const_cast<char*>(name));
}

// The published instance as the application takes it: a QObject of the plug-in's interface.
template <class Interface>
Interface* publishedPlugin() {
  return qobject_cast<Interface*>(static_cast<QObject*>(published.at(Interface::kPluginName).instance));
}
}  // namespace

class FirebasePluginsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    FirebaseAuthPluginRegister(registrarFor(plugins::kFirebaseAuthPluginName));
    FirebaseCorePluginRegister(registrarFor(plugins::kFirebaseCorePluginName));
    QCOMPARE(published.size(), 2u);
  }

  void coreKeepsOneDefaultApp() {
    auto* core = publishedPlugin<plugins::FirebaseCore>();
    QVERIFY(core);
    QCOMPARE(core->defaultApp(), nullptr);
    const firebase::FirebaseOptions options = AuthEmulator::options();
    auto first = wait(core->initializeApp(options));
    QVERIFY(first.index() == 0 && std::get<0>(first));
    QCOMPARE(core->defaultApp(), std::get<0>(first));
    auto again = wait(core->initializeApp(options));
    QCOMPARE(std::get<0>(again), std::get<0>(first));

    firebase::FirebaseOptions other = options;
    other.projectId = QStringLiteral("demo-other");
    auto clash = wait(core->initializeApp(other));
    QCOMPARE(clash.index(), 1u);
    QCOMPARE(std::get<1>(clash).code(), QStringLiteral("DUPLICATE_APP"));
    QCOMPARE(core->defaultApp()->options(), options);
  }

  void authGivesTheDefaultAppsClient() {
    const auto emulator = AuthEmulator::fromEnvironment();
    QVERIFY(emulator);
    auto* core = publishedPlugin<plugins::FirebaseCore>();
    auto* auth = publishedPlugin<plugins::FirebaseAuthentication>();
    QVERIFY(core && auth && core->defaultApp());
    QCOMPARE(auth->instance(), nullptr);

    // Two callers at once get the one client.
    auto first = auth->initialize(*core->defaultApp(), emulator->endpoints());
    auto second = auth->initialize(*core->defaultApp(), emulator->endpoints());
    auto client = wait(std::move(first));
    auto same = wait(std::move(second));
    QVERIFY(client.index() == 0 && std::get<0>(client));
    QCOMPARE(std::get<0>(same), std::get<0>(client));
    QCOMPARE(auth->instance(), std::get<0>(client));

    const QString id = AuthEmulator::uniqueId();
    auto signedIn = wait(auth->instance()->signInWithCredential(firebase::GoogleAuthProvider::credential(
        {}, AuthEmulator::fakeGoogleIdToken(id, id + QStringLiteral("@example.com")))));
    QCOMPARE(signedIn.index(), 0u);
    QVERIFY(auth->instance()->currentUser());
    QCOMPARE(wait(auth->instance()->signOut()).index(), 0u);
  }

  void cleanupTestCase() {
    // As the engine does when it is destroyed.
    for (const char* name : {"firebase_auth", "firebase_core"}) {
      const Published plugin = published.at(name);
      plugin.destroy(plugin.instance);
    }
    published.clear();
  }
};

QTEST_GUILESS_MAIN(FirebasePluginsTest)
#include "tst_firebase_plugins.moc"
