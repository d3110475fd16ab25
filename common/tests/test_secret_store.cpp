// SPDX-License-Identifier: GPL-3.0-or-later
// Runs against the real keychain of the test session (Secret Service on D-Bus).
#include "mirlo/secret_store.h"

#include <QtTest/QtTest>

using Status = mirlo::SecretStore::Status;

class SecretStoreTest : public QObject {
  Q_OBJECT
private slots:
  void writesReadsAndRemovesASecret() {
    const mirlo::SecretStore store(QStringLiteral("mirlo.test.%1").arg(QCoreApplication::applicationPid()));
    const QByteArray secret("refresh-\x00-token-\xe2\x9c\x93", 20);
    QCOMPARE(QCoro::waitFor(store.write("alice", secret)), std::nullopt);

    auto read = QCoro::waitFor(store.read("alice"));
    QCOMPARE(read.status, Status::Ok);
    QCOMPARE(read.secret, secret);

    QCOMPARE(QCoro::waitFor(store.read("bob")).status, Status::NotFound);

    QCOMPARE(QCoro::waitFor(store.remove("alice")), std::nullopt);
    QCOMPARE(QCoro::waitFor(store.read("alice")).status, Status::NotFound);
    // Removing what is not there is not an error.
    QCOMPARE(QCoro::waitFor(store.remove("alice")), std::nullopt);
  }

  // An event loop may run a pass over deferred deletions on its own between two passes over
  // posted events (QTest::qWait does, and so can Qt's own code): a keychain job deleted in such a
  // pass before its queued answer is delivered left the caller waiting forever.
  void everyOperationEndsWhateverTheEventLoopDoes() {
    const mirlo::SecretStore store(QStringLiteral("mirlo.test.%1").arg(QCoreApplication::applicationPid()));
    const auto finishes = [](auto task) {
      bool done = false;
      auto waiting = task.then([&done](auto) { done = true; });
      QDeadlineTimer deadline(10'000);
      while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
      return done;
    };
    for (int round = 0; round < 5; ++round) {
      QVERIFY(finishes(store.write("carol", "secret")));
      QVERIFY(finishes(store.read("carol")));
      QVERIFY(finishes(store.remove("carol")));
    }
  }
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "test_secret_store.moc"
