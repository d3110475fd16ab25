// SPDX-License-Identifier: GPL-3.0-or-later
// Log-out of the settings page when the keychain never answers, on a clock the test moves: the
// user and the consent flag go at once, false reaches the home controller once when the wait's
// limit has passed and the page asks to close; the keychain's late answer, after the page has
// gone, changes nothing.
#include "fakes.h"

#include "platform/platform_services.h"
#include "settings/setting_page_state.h"

#include <mirlo/clock.h>
#include <mirlo/sign_in/google_sign_in.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace mirlo;
using namespace std::chrono_literals;

class SettingPageStateTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    Session::instance().attach(nullptr);
    sign_in::GoogleSignInPlatform::setInstance(nullptr);
    PlatformServices::reset();
  }

  void logOutWhenTheKeychainNeverAnswers() {
    ManualClock clock;
    ScopedClock installedClock(clock);
    test::SilentKeychain keychain;
    test::StandInIdentity& identity = test::StandInIdentity::attach(true);
    auto store = std::make_shared<test::FakeKeyValueStore>();
    store->values.insert(QStringLiteral("consent"), true);
    PlatformServices::setKeyValueStore(store);
    const QString clientId = QStringLiteral("444444444444-dddd.apps.googleusercontent.com");
    auto tokens = std::make_shared<sign_in::GoogleTokenStorage>(clientId);
    sign_in::GoogleSignInPlatform::setInstance(std::make_unique<sign_in::GoogleSignInClient>(
        clientId, tokens, sign_in::BrowserPresenter(), sign_in::GoogleOAuthEndpoints()));
    auto page = std::make_unique<SettingPageState>();
    QList<bool> seen;
    page->setSeeUser(SeeUser([&seen](bool signedIn) { seen << signedIn; }));
    QSignalSpy closes(page.get(), &SettingPageState::closeRequested);

    page->activate(SettingPageState::Entry::LogOut);
    QCoreApplication::processEvents();
    QVERIFY(keychain.calls > 0);  // the Google tokens' removal waits for it
    QVERIFY(!identity.hasUser());
    QVERIFY(store->values.isEmpty());  // the next start asks for consent
    clock.advance(SettingPageState::kLogOutWait - 1ms);
    QCoreApplication::processEvents();
    QCOMPARE(seen, QList<bool>());
    QCOMPARE(closes.size(), 0);
    page->activate(SettingPageState::Entry::LogOut);  // a second tap meanwhile
    clock.advance(1ms);
    QTRY_COMPARE(seen, QList<bool>{false});
    QCOMPARE(closes.size(), 1);

    // The removal goes on by itself and ends after the page has gone.
    const int callsWhileSilent = keychain.calls;
    page.reset();
    keychain.startAnswering();
    clock.advance(1min);
    QCoreApplication::processEvents();
    QVERIFY(keychain.calls > callsWhileSilent);
    QCOMPARE(seen, QList<bool>{false});
  }
};

QTEST_GUILESS_MAIN(SettingPageStateTest)
#include "tst_setting_page_state.moc"
