// SPDX-License-Identifier: GPL-3.0-or-later
// The entry routine's order: each step starts only after the one before has finished.
#include "fakes.h"

#include "platform/default_firebase_options.h"
#include "platform/startup.h"


#include <QtTest/QtTest>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

using namespace mirlo;

namespace {

// Records each step; the two asynchronous steps finish only when the test releases them.
class RecordingSteps final : public QObject, public StartupSteps {
  Q_OBJECT
public:
  // Shared log of both kinds of step. An asynchronous step writes a start and an end entry, so a
  // step that began too early would show up between the two.
  QStringList steps;
  firebase::FirebaseOptions firebaseOptions;
  bool firebaseFails = false;
  bool signInFails = false;

  void initializeToolkitBindings() override { steps << "toolkit"; }
  void useDeviceLocale() override { steps << "locale"; }
  QCoro::Task<> initializeFirebase(const firebase::FirebaseOptions& options) override {
    steps << "firebase:start";
    firebaseOptions = options;
    // Suspends until the signal is emitted. An emission made before this point is not remembered,
    // so a test must see the start entry before it releases the step.
    co_await qCoro(this, &RecordingSteps::releaseFirebase);
    steps << "firebase:end";
    // Thrown after the end entry, so a failing run logs the same steps as a good one, and the
    // exception surfaces where the task is awaited.
    if (firebaseFails) throw std::runtime_error("connection refused");
  }
  QCoro::Task<> registerGoogleSignIn() override {
    steps << "google:start";
    co_await qCoro(this, &RecordingSteps::releaseGoogle);
    steps << "google:end";
    if (signInFails) throw std::runtime_error("keychain unavailable");
  }
  void takeLocaleSettings() override { steps << "localeSettings"; }
  void createRoot() override { steps << "root"; }
  bool mountRoot() override {
    steps << "mount";
    return true;
  }

signals:
  void releaseFirebase();
  void releaseGoogle();
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

private slots:
  void stepsRunInOrderEachAwaited() {
    RecordingSteps steps;
    // The coroutine runs at once up to its first suspension, which is why the next check needs no
    // waiting.
    auto main = runMain(steps);
    QCOMPARE(steps.steps, QStringList({"toolkit", "locale", "firebase:start"}));
    emit steps.releaseFirebase();
    QTRY_COMPARE(steps.steps,
                 QStringList({"toolkit", "locale", "firebase:start", "firebase:end", "google:start"}));
    QTest::qWait(20);  // nothing moves on while the sign-in registration runs
    // Still the five entries from "toolkit" to "google:start"; a sixth would mean that
    // "localeSettings" had not waited for the release.
    QCOMPARE(steps.steps.size(), 5);
    QVERIFY(!main.isReady());
    emit steps.releaseGoogle();
    QTRY_COMPARE(steps.steps, QStringList({"toolkit", "locale", "firebase:start", "firebase:end",
                                       "google:start", "google:end", "localeSettings", "root",
                                       "mount"}));
    QVERIFY(main.isReady());
    QCOMPARE(steps.firebaseOptions, DefaultFirebaseOptions::currentPlatform());
  }

  void failingServicesStillMountTheRoot() {
    RecordingSteps steps;
    steps.firebaseFails = true;
    steps.signInFails = true;
    test::LogLines log;
    auto main = runMain(steps);
    emit steps.releaseFirebase();
    // Waits until the second step is suspended; releasing it earlier would leave nobody listening,
    // and main would never become ready.
    QTRY_COMPARE(steps.steps.last(), QString("google:start"));
    emit steps.releaseGoogle();
    QTRY_VERIFY(main.isReady());
    QCOMPARE(steps.steps.last(), QString("mount"));
    QCOMPARE(log.lines, QStringList({"Firebase initialisation failed: connection refused",
                                     "Google sign-in registration failed: keychain unavailable"}));
  }
};

// A core application without a GUI is enough, since mounting is only recorded here, but its event
// loop drives the waits.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
