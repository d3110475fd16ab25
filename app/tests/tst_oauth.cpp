// SPDX-License-Identifier: GPL-3.0-or-later
// The flows' failure contract when a platform is missing altogether (start-up could not set it
// up): no error reaches the caller, and the debug log gets exactly the flow's one line.
#include "fakes.h"

#include "session/error_and_warning.h"
#include "sign_in/sign_in_page_state.h"

#include <mirlo/sign_in/google_sign_in.h>

#include <QtTest/QtTest>

using namespace mirlo;

class OAuthTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    Session::instance().attach(nullptr);
    Session::instance().setBrowser({});
    sign_in::GoogleSignInPlatform::setInstance(nullptr);
  }

  void flowsWithoutPlatforms_data() {
    QTest::addColumn<int>("provider");
    QTest::addColumn<QString>("line");
    QTest::newRow("Google") << int(Session::Provider::Google)
                            << "Google sign-in has not been registered.";
    QTest::newRow("Microsoft") << int(Session::Provider::Microsoft)
                               << "The identity platform has not been initialised.";
    QTest::newRow("LINE") << int(Session::Provider::Line) << "Warning:Faild to sign in.";
    QTest::newRow("Kakao") << int(Session::Provider::Kakao) << "Warning:Faild to sign in.";
  }

  void flowsWithoutPlatforms() {
    QFETCH(int, provider);
    QFETCH(QString, line);
    test::LogLines log;
    QList<bool> seen;
    QCoro::waitFor(SignInPageState::signInAndJudge(Session::Provider(provider),
                                                   [&](bool signedIn) { seen << signedIn; }));
    QCOMPARE(seen, QList<bool>{false});
    QCOMPARE(log.lines, QStringList{line});
  }

  // The warning says nothing about the error itself.
  void notifyWarningWritesOnlyTheWarning() {
    test::LogLines log;
    notifyWarning();
    QCOMPARE(log.lines, QStringList{"Warning:Faild to sign in."});
  }
};

QTEST_MAIN(OAuthTest)
#include "tst_oauth.moc"
