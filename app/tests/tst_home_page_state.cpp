// SPDX-License-Identifier: GPL-3.0-or-later
// The home controller's gate, its debug-log lines, the logo and the bottom selection.
#include "fakes.h"

#include "theme/assets.h"
#include "shell/my_home_page_state.h"

#include <QtTest/QtTest>

using namespace mirlo;
using Content = MyHomePageState::Content;
using test::FakeKeyValueStore;

namespace {

// Drives MyHomePageState without a window: a fake store supplies the consent flag, a callback
// tells whether somebody is signed in, and the tests read back the content shown. Reading and
// storing the consent are queued, so their effect shows only after settle(). Sign-in reports,
// bottom selection and brightness changes take effect within the call and are checked straight
// after it.
const QStringList kLabels{"Race", "Practice", "Other"};

// Lets the queued consent read run to its end.
void settle() { QCoreApplication::processEvents(); }

}  // namespace

class HomePageStateTest : public QObject {
  Q_OBJECT

private slots:
  void gate_data() {
    QTest::addColumn<QVariant>("stored");  // invalid: no key
    QTest::addColumn<bool>("openFails");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<bool>("userSignedIn");
    QTest::addColumn<Content>("content");

    QTest::newRow("first start") << QVariant() << false << false << false << Content::ConsentPage;
    // A signed-in user does not get round the consent: both conditions must hold before the main
    // frame appears.
    QTest::newRow("first start, still signed in") << QVariant() << false << false << true << Content::ConsentPage;
    QTest::newRow("consent stored false") << QVariant(false) << false << false << true << Content::ConsentPage;
    QTest::newRow("consent, nobody signed in") << QVariant(true) << false << false << false << Content::SignInPage;
    QTest::newRow("consent, signed in") << QVariant(true) << false << false << true << Content::MainFrame;
    QTest::newRow("not a boolean") << QVariant(QString("yes")) << false << false << true << Content::ConsentPage;
    // QVariant(1) would convert to true, so this row proves that the stored value's type counts,
    // not its truthiness.
    QTest::newRow("a number") << QVariant(1) << false << false << true << Content::ConsentPage;
    // The failing stores hold true and a user is signed in, so only the failure can account for
    // the consent page.
    QTest::newRow("store cannot be opened") << QVariant(true) << true << false << true << Content::ConsentPage;
    QTest::newRow("store cannot be read") << QVariant(true) << false << true << true << Content::ConsentPage;
  }

  void gate() {
    QFETCH(QVariant, stored);
    QFETCH(bool, openFails);
    QFETCH(bool, readFails);
    QFETCH(bool, userSignedIn);
    QFETCH(Content, content);
    FakeKeyValueStore store;
    // An invalid variant means no key at all, so the store stays empty for the first-start rows.
    if (stored.isValid()) store.values.insert("consent", stored);
    store.openFails = openFails;
    store.readFails = readFails;
    MyHomePageState home(&store, [&] { return userSignedIn; }, kLabels);
    // The first render always shows the consent page, however the store answers.
    QCOMPARE(home.content(), Content::ConsentPage);
    settle();
    QCOMPARE(home.content(), content);
  }

  void noStoreInstalledKeepsTheConsentPage() {
    // The callback reports a user, which leaves the missing store as the only reason to stay on
    // the consent page.
    MyHomePageState home(nullptr, [] { return true; }, kLabels);
    settle();
    QCOMPARE(home.content(), Content::ConsentPage);
  }

  void debugLogSaysFalseAtCreationAndTrueAtEveryRenderPastTheGate() {
    FakeKeyValueStore store;
    store.values.insert("consent", true);
    // The log must be captured before the controller exists, because its constructor already
    // writes "false".
    test::LogLines log;
    MyHomePageState home(&store, [] { return false; }, kLabels);
    QCOMPARE(log.lines, QStringList({"false"}));
    settle();
    QCOMPARE(log.lines, QStringList({"false", "true"}));
    // Each of these two calls renders once and adds one "true" to the one from settle(), giving
    // three in all.
    home.seeUser(true);
    home.selectBottom(1);
    QCOMPARE(log.lines, QStringList({"false", "true", "true", "true"}));
  }

  void acceptingStoresTheFlagAndMovesOn() {
    FakeKeyValueStore store;
    bool signedIn = false;
    MyHomePageState home(&store, [&] { return signedIn; }, kLabels);
    settle();
    QCOMPARE(home.content(), Content::ConsentPage);
    home.setIsConsent();
    settle();
    QCOMPARE(store.values.value("consent"), QVariant(true));
    QCOMPARE(home.content(), Content::SignInPage);
    // The callback still answers false here, so the report alone is enough to reach the main
    // frame.
    home.seeUser(true);
    QCOMPARE(home.content(), Content::MainFrame);
  }

  void acceptingWithAStoreThatCannotBeOpenedChangesNothing() {
    FakeKeyValueStore store;
    MyHomePageState home(&store, [] { return false; }, kLabels);
    settle();
    // Opening fails only from here on: the first read has already run and found no key, so what
    // follows tests the accepting step alone. The flag must stay unset in memory too, not just in
    // the store.
    store.openFails = true;
    home.setIsConsent();
    settle();
    QCOMPARE(store.writes, 0);
    QVERIFY(!home.isConsent());
    QCOMPARE(home.content(), Content::ConsentPage);
  }

  void seeUserFalseKeepsTheMainFrameWhileAUserIsSignedIn() {
    FakeKeyValueStore store;
    store.values.insert("consent", true);
    bool signedIn = true;
    MyHomePageState home(&store, [&] { return signedIn; }, kLabels);
    settle();
    QCOMPARE(home.content(), Content::MainFrame);
    // A report of false loses against a callback that still says true. Only when both say false,
    // as in the second call below, does the sign-in page return.
    home.seeUser(false);
    QCOMPARE(home.content(), Content::MainFrame);
    signedIn = false;
    home.seeUser(false);
    QCOMPARE(home.content(), Content::SignInPage);
  }

  void bottomSelection() {
    FakeKeyValueStore store;
    store.values.insert("consent", true);
    MyHomePageState home(&store, [] { return true; }, kLabels);
    settle();
    QCOMPARE(home.bottomIndex(), 0);
    // The spy starts after settle(), so the render caused by the consent read is not counted and
    // the two taps give exactly two.
    QSignalSpy renders(&home, &MyHomePageState::rendered);
    home.selectBottom(1);
    QCOMPARE(home.bottomIndex(), 1);
    home.selectBottom(1);  // tapping the selected item renders again
    QCOMPARE(renders.size(), 2);
    // With three labels the last index is 2; 7 is ignored and the selection stays at 1.
    home.selectBottom(7);  // no such item
    QCOMPARE(home.bottomIndex(), 1);
    QCOMPARE(home.content(), Content::MainFrame);
  }

  void logoFollowsBrightnessAtEveryRender() {
    FakeKeyValueStore store;
    MyHomePageState home(&store, [] { return false; }, kLabels);
    QCOMPARE(home.logo(), assetUrl("static/img/logo_black.png"));
    home.setDarkBrightness(true);
    QCOMPARE(home.logo(), assetUrl("static/img/logo_white.png"));
    home.setDarkBrightness(false);
    QCOMPARE(home.logo(), assetUrl("static/img/logo_black.png"));
  }

  void tabLabelsAreReadOnce() {
    FakeKeyValueStore store;
    MyHomePageState home(&store, [] { return false; }, kLabels);
    QCOMPARE(home.kindTabLabels(), kLabels);
  }
};

QTEST_GUILESS_MAIN(HomePageStateTest)
#include "tst_home_page_state.moc"
