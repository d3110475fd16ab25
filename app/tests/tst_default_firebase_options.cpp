// SPDX-License-Identifier: GPL-3.0-or-later
// The application's project configuration initialises an app; options without a value do not.
#include "platform/default_firebase_options.h"

#include <mirlo/firebase/testing/auth_emulator.h>

#include <QtTest/QTest>

using namespace mirlo::firebase;
using mirlo::DefaultFirebaseOptions;

// Initialises real apps through FirebaseApp, once with the complete options and once per data row
// with a single field blanked. The result is a variant, index 0 for the app and index 1 for the
// error, so each test checks the index before it takes the value out.
class DefaultFirebaseOptionsTest : public QObject {
  Q_OBJECT

private slots:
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
    // The row's number is an index into this array: 0, 1 and 3 blank apiKey, appId and projectId.
    // Entry 2 has no row but must stay to keep 3 on projectId.
    QString* fields[] = {&options.apiKey, &options.appId, &options.messagingSenderId, &options.projectId};
    fields[missing]->clear();
    auto app = testing::wait(FirebaseApp::initializeApp(options));
    QCOMPARE(app.index(), 1u);
    QCOMPARE(std::get<1>(app).code(), QStringLiteral("INVALID_OPTIONS"));
  }
};

QTEST_GUILESS_MAIN(DefaultFirebaseOptionsTest)
#include "tst_default_firebase_options.moc"
