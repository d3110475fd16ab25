// SPDX-License-Identifier: GPL-3.0-or-later
// Without a usable keychain the user can still sign in, is simply not kept for the next run,
// and the debug log says why once. Run with a D-Bus session address that leads nowhere.
#include <mirlo/debug_log.h>
#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/firebase/testing/auth_emulator.h>

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace mirlo::firebase;
using mirlo::firebase::testing::AuthEmulator;
using mirlo::firebase::testing::wait;

class KeychainUnavailableTest : public QObject {
  Q_OBJECT

private slots:
  void userIsNotKeptAndTheLogSaysWhyOnce() {
    const auto emulator = AuthEmulator::fromEnvironment();
    QVERIFY(emulator);
    QTemporaryDir scratch;
    const AuthPersistence persistence{QStringLiteral("mirlo.firebase.test.") + AuthEmulator::uniqueId(),
                                      scratch.filePath(QStringLiteral("identity.ini"))};
    QStringList lines;
    mirlo::DebugLogCapture capture([&lines](const QString& line) { lines << line; });

    auto app = wait(FirebaseApp::initializeApp(AuthEmulator::options()));
    QCOMPARE(app.index(), 0u);
    const FirebaseApp& firebaseApp = *std::get<0>(app);
    // A profile kept by an earlier run whose keychain is now out of reach.
    const QString entry = QStringLiteral("authUser:%1:[DEFAULT]").arg(firebaseApp.options().apiKey);
    QSettings(persistence.profileFile, QSettings::IniFormat)
        .setValue(entry + QStringLiteral("/uid"), QStringLiteral("kept-from-last-run"));

    auto made = wait(FirebaseAuth::create(firebaseApp, emulator->endpoints(), persistence));
    QCOMPARE(made.index(), 0u);
    auto& auth = *std::get<0>(made);
    QCOMPARE(auth.currentUser(), nullptr);
    QCOMPARE(lines.size(), 1);
    // Left for a later run that can reach the keychain again.
    QVERIFY(!QSettings(persistence.profileFile, QSettings::IniFormat).allKeys().isEmpty());

    for (int round = 0; round < 2; ++round) {
      const QString id = AuthEmulator::uniqueId();
      auto signedIn = wait(auth.signInWithCredential(GoogleAuthProvider::credential(
          {}, AuthEmulator::fakeGoogleIdToken(id, id + QStringLiteral("@example.com")))));
      QVERIFY(signedIn.index() == 0);
      QVERIFY(auth.currentUser());
      auto token = wait(auth.currentUser()->getIdToken(true));
      QCOMPARE(token.index(), 0u);
      QCOMPARE(wait(auth.signOut()).index(), 0u);
    }
    auto signedIn = wait(auth.signInWithCredential(GoogleAuthProvider::credential(
        {}, AuthEmulator::fakeGoogleIdToken(AuthEmulator::uniqueId(), QStringLiteral("k@example.com")))));
    QCOMPARE(signedIn.index(), 0u);

    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("Identity platform: the keychain is not available (")),
             qPrintable(lines[0]));
    QVERIFY(lines[0].endsWith(QStringLiteral("); the signed-in user is not kept across runs.")));

    // The next run starts without a user, and no profile was left behind without its token.
    QVERIFY(QSettings(persistence.profileFile, QSettings::IniFormat).allKeys().isEmpty());
    auto next = wait(FirebaseAuth::create(firebaseApp, emulator->endpoints(), persistence));
    QCOMPARE(next.index(), 0u);
    QCOMPARE(std::get<0>(next)->currentUser(), nullptr);
  }
};

QTEST_GUILESS_MAIN(KeychainUnavailableTest)
#include "tst_keychain_unavailable.moc"
