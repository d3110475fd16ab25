// The real scene in a window: consent, the slots and their callbacks, the main frame.
#include "fakes.h"

#include "current_user.h"
#include "home_slots.h"
#include "my_home_page_state.h"
#include "out.h"
#include "platform_services.h"
#include "theme.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace mirlo;
using test::click;
using test::findItem;
using Content = MyHomePageState::Content;

class ShellUiTest : public QObject {
  Q_OBJECT

  test::FakeKeyValueStore* store_ = nullptr;
  test::FakeUrlLauncher* launcher_ = nullptr;
  bool signedIn_ = false;
  std::unique_ptr<QQuickView> view_;

  QQuickItem* root() const { return view_->rootObject(); }
  QQuickItem* item(const QString& name) const { return findItem(root(), name); }
  MyHomePageState* home() const { return root()->findChild<MyHomePageState*>("homeState"); }

  // Starts the application with the given stored consent and sign-in state.
  void start(bool consented, bool signedIn) {
    PlatformServices::reset();
    auto store = std::make_unique<test::FakeKeyValueStore>();
    if (consented) store->values.insert("consent", true);
    store_ = store.get();
    PlatformServices::setKeyValueStore(std::move(store));
    auto launcher = std::make_unique<test::FakeUrlLauncher>(true);
    launcher_ = launcher.get();
    PlatformServices::setUrlLauncher(std::move(launcher));
    signedIn_ = signedIn;
    CurrentUser::setSource([this] { return signedIn_; });
    view_ = test::showApp();
    QVERIFY(view_);
    QVERIFY(home());
  }

  // Waits until the navigation stack has finished moving pages.
  void settleNavigation() { QTRY_VERIFY(!item("navigator")->property("busy").toBool()); }

  void clickIn(const QString& parent, const QString& child) {
    QQuickItem* target = findItem(item(parent), child);
    QVERIFY2(target, qPrintable(parent + "/" + child));
    click(target);
  }

private slots:
  void initTestCase() {
    HomeSlots& slots_ = HomeSlots::instance();
    slots_.setSignIn(QUrl("qrc:/test/pages/TestSignInPage.qml"));
    slots_.setSettings(QUrl("qrc:/test/pages/TestSettingPage.qml"));
    slots_.setEntry(QUrl("qrc:/test/pages/TestEntryPage.qml"));
    slots_.setPersonal(QUrl("qrc:/test/pages/TestPersonalPage.qml"));
  }

  void cleanup() { view_.reset(); }

  void windowIsTitled() {
    start(false, false);
    QCOMPARE(view_->title(), QString("MIRLO"));
  }

  void consentThenSignInThenMainFrame() {
    start(false, false);
    QVERIFY(item("consentPage"));
    QQuickItem* startButton = item("startButton");
    QVERIFY(!startButton->isEnabled());

    clickIn("termsRow", "box");
    QVERIFY(!startButton->isEnabled());
    click(startButton);  // disabled: ignored
    QCOMPARE(store_->writes, 0);
    clickIn("privacyRow", "box");
    QVERIFY(startButton->isEnabled());
    clickIn("termsRow", "box");
    QVERIFY(!startButton->isEnabled());
    clickIn("termsRow", "box");
    QVERIFY(startButton->isEnabled());

    // The links open their documents and leave the boxes alone.
    clickIn("termsRow", "link");
    clickIn("privacyRow", "link");
    QTRY_COMPARE(launcher_->launched, QList<QUrl>({Out::termsDocument(), Out::privacyPolicy()}));
    QVERIFY(startButton->isEnabled());

    click(startButton);
    QTRY_VERIFY(item("signInSlot"));
    QCOMPARE(store_->values.value("consent"), QVariant(true));
    QCOMPARE(store_->writes, 1);

    clickIn("signInSlot", "reportSignedOut");
    QCOMPARE(home()->content(), Content::SignInPage);
    signedIn_ = true;
    clickIn("signInSlot", "reportSignedIn");
    QTRY_VERIFY(item("mainFrame"));
  }

  void signedInUserWithConsentSeesTheMainFrame() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    QVERIFY(item("kindTabBar")->isVisible());
    QVERIFY(item("addButton")->isVisible());
    QVERIFY(item("testPersonalPage"));
  }

  void bottomItemsAndPageLifetime() {
    start(true, true);
    QTRY_VERIFY(item("testPersonalPage"));
    QPointer<QQuickItem> personal = item("testPersonalPage");
    clickIn("kindTabBar", "kindTab2");
    QCOMPARE(item("shownTab")->property("text").toString(), QString("2"));

    // Tapping the selected item renders without making the page again.
    click(item("bottomItem0"));
    QCOMPARE(item("testPersonalPage"), personal.data());

    click(item("bottomItem1"));
    QTRY_VERIFY(item("teamPage"));
    QVERIFY(!item("kindTabBar")->isVisible());
    QVERIFY(item("addButton")->isVisible());
    QTRY_VERIFY(!personal);  // the page that was shown is closed with its state

    click(item("bottomItem0"));
    QTRY_VERIFY(item("testPersonalPage"));
    // Opened afresh, with the shared tab selection kept.
    QCOMPARE(item("shownTab")->property("text").toString(), QString("2"));
    QVERIFY(item("kindTabBar")->isVisible());
  }

  void teamPageTexts() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    click(item("bottomItem1"));
    QTRY_VERIFY(item("teamPage"));
    QCOMPARE(item("coming1")->property("text").toString(), QString("Release on September"));
    QCOMPARE(item("coming1")->property("font").value<QFont>().pixelSize(), 24);
    QCOMPARE(item("coming2")->property("text").toString(),
             QString("We're working hard to provide you good service."));
    QCOMPARE(item("teamIcon")->width(), 84.0);
  }

  void entrySlotCallsBackToRender() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    QSignalSpy renders(home(), &MyHomePageState::rendered);
    click(item("addButton"));
    settleNavigation();
    QVERIFY(item("entryDone"));
    click(item("entryDone"));
    QCOMPARE(renders.size(), 1);
    QTRY_VERIFY(!item("entryDone"));
    QVERIFY(item("mainFrame"));
  }

  void settingsSlotSeeUserFalse() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    clickIn("kindTabBar", "kindTab1");

    // Still signed in at the identity platform: the main frame stays.
    click(item("settingsButton"));
    settleNavigation();
    QVERIFY(item("logOut"));
    click(item("logOut"));
    QTRY_VERIFY(!item("logOut"));
    QCOMPARE(home()->content(), Content::MainFrame);

    // Signed out: the sign-in page follows.
    click(item("settingsButton"));
    settleNavigation();
    QVERIFY(item("logOut"));
    signedIn_ = false;
    click(item("logOut"));
    settleNavigation();
    QVERIFY(item("signInSlot"));

    // Back in: the main frame starts again at the first tab.
    signedIn_ = true;
    clickIn("signInSlot", "reportSignedIn");
    QTRY_VERIFY(item("shownTab"));
    QCOMPARE(item("shownTab")->property("text").toString(), QString("0"));
  }

  void darkBrightness() {
    start(false, false);
    Theme::instance().setDark(true);
    QCOMPARE(home()->logo().toString(), QString("qrc:/qt/qml/Mirlo/static/img/logo_white.png"));
    QCOMPARE(item("consentLogo")->property("source").toUrl(), home()->logo());
    QQuickItem* firstPiece = findItem(item("termsRow"), "link");
    QCOMPARE(firstPiece->property("color").value<QColor>(), QColor("#2196F3"));
    Theme::instance().setDark(false);
    QCOMPARE(item("consentLogo")->property("source").toUrl().toString(),
             QString("qrc:/qt/qml/Mirlo/static/img/logo_black.png"));
  }
};

QTEST_MAIN(ShellUiTest)
#include "tst_shell_ui.moc"
