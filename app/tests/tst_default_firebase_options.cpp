// SPDX-License-Identifier: GPL-3.0-or-later
// The application's project configuration comes from the build and initialises an app.
#include "default_firebase_options.h"

#include <mirlo/build_config.h>
#include <mirlo/firebase/testing/auth_emulator.h>

#include <QtTest/QTest>

using namespace mirlo::firebase;
using mirlo::DefaultFirebaseOptions;

class DefaultFirebaseOptionsTest : public QObject {
  Q_OBJECT

private slots:
  void currentPlatformIsTheBuildsWebRegistration() {
    const FirebaseOptions& options = DefaultFirebaseOptions::currentPlatform();
    QCOMPARE(&DefaultFirebaseOptions::currentPlatform(), &options);
    QCOMPARE(options.apiKey, QString::fromUtf8(mirlo::config::FIREBASE_API_KEY));
    QCOMPARE(options.appId, QString::fromUtf8(mirlo::config::FIREBASE_APP_ID));
    QCOMPARE(options.messagingSenderId, QString::fromUtf8(mirlo::config::FIREBASE_MESSAGING_SENDER_ID));
    QCOMPARE(options.projectId, QString::fromUtf8(mirlo::config::FIREBASE_PROJECT_ID));
    QCOMPARE(options.authDomain, QString::fromUtf8(mirlo::config::FIREBASE_AUTH_DOMAIN));
    QCOMPARE(options.storageBucket, QString::fromUtf8(mirlo::config::FIREBASE_STORAGE_BUCKET));
    // The app ID of a web registration names its sender ID.
    QCOMPARE(options.appId.section(QLatin1Char(':'), 1, 1), options.messagingSenderId);
    QCOMPARE(options.appId.section(QLatin1Char(':'), 2, 2), QStringLiteral("web"));
  }

  void initializesTheApp() {
    auto app = testing::wait(FirebaseApp::initializeApp(DefaultFirebaseOptions::currentPlatform()));
    QCOMPARE(app.index(), 0u);
    QCOMPARE(std::get<0>(app)->name(), QStringLiteral("[DEFAULT]"));
    QCOMPARE(std::get<0>(app)->options(), DefaultFirebaseOptions::currentPlatform());
  }

  void incompleteOptionsAreRefused_data() {
    QTest::addColumn<int>("missing");
    QTest::newRow("api key") << 0;
    QTest::newRow("app id") << 1;
    QTest::newRow("project id") << 3;
  }

  void incompleteOptionsAreRefused() {
    QFETCH(int, missing);
    FirebaseOptions options = DefaultFirebaseOptions::currentPlatform();
    QString* fields[] = {&options.apiKey, &options.appId, &options.messagingSenderId, &options.projectId};
    fields[missing]->clear();
    auto app = testing::wait(FirebaseApp::initializeApp(options));
    QCOMPARE(app.index(), 1u);
    QCOMPARE(std::get<1>(app).code(), QStringLiteral("INVALID_OPTIONS"));
  }
};

QTEST_GUILESS_MAIN(DefaultFirebaseOptionsTest)
#include "tst_default_firebase_options.moc"
