// SPDX-License-Identifier: GPL-3.0-or-later
// The real scene in a window: consent, the slots and their callbacks, the main frame.
#include "fakes.h"

#include "shell/home_slots.h"
#include "shell/my_home_page_state.h"
#include "consent/consent_page_state.h"
#include "platform/out.h"
#include "shell/overlay_host.h"
#include "platform/platform_services.h"
#include "theme/theme.h"
#include "translation/translation_root.h"

#include <mirlo/plugins/fake_url_launcher.h>
#include <mirlo/translations/locale_settings.h>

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
  // PlatformServices gets only a raw pointer to it, so it has to live as long as it is registered.
  std::unique_ptr<plugins::FakeUrlLauncher> launcher_;
  test::StandInIdentity* identity_ = nullptr;
  // Declared last and so destroyed first: the scene goes before the launcher it may still use.
  std::unique_ptr<QQuickView> view_;

  QQuickItem* root() const { return view_->rootObject(); }
  QQuickItem* item(const QString& name) const { return findItem(root(), name); }
  // Looked up afresh on each call, because every start() makes a new scene with its own
  // controller.
  MyHomePageState* home() const { return root()->findChild<MyHomePageState*>("homeState"); }

  // Starts the application with the given stored consent and sign-in state.
  void start(bool consented, bool signedIn) {
    // Comes before launcher_ is replaced below, so the registry never points to a destroyed
    // launcher.
    PlatformServices::reset();
    auto store = std::make_unique<test::FakeKeyValueStore>();
    // Without consent the key is absent, not false, as on a first start.
    if (consented) store->values.insert("consent", true);
    // Taken before the move, which leaves the local pointer empty; the store then belongs to the
    // registry and store_ only watches it.
    store_ = store.get();
    PlatformServices::setKeyValueStore(std::move(store));
    launcher_ = std::make_unique<plugins::FakeUrlLauncher>();
    PlatformServices::setUrlLauncher(launcher_.get());
    identity_ = &test::StandInIdentity::attach(signedIn);
    // Last, so that the scene finds the stored consent and the user when it chooses its first
    // page.
    view_ = test::showApp();
    QVERIFY(view_);
    QVERIFY(home());
  }

  // Waits until the navigation stack has finished moving pages.
  void settleNavigation() { QTRY_VERIFY(!item("navigator")->property("busy").toBool()); }

  // Both consent rows have a "box" and a "link", so the child is searched for inside its parent
  // and not in the whole scene.
  void clickIn(const QString& parent, const QString& child) {
    QQuickItem* target = findItem(item(parent), child);
    // Stops before click() gets a null item, and names the missing one, such as "termsRow/box".
    QVERIFY2(target, qPrintable(parent + "/" + child));
    click(target);
  }

private slots:
  void initTestCase() {
    // The language comes from the environment the test runs in (LANGUAGE).
    test::useDeviceLanguage();
    HomeSlots& slots_ = HomeSlots::instance();
    // Every slot starts with a page the module holds: its own page or the empty slot page.
    for (const QUrl& page : {slots_.signIn(), slots_.settings(), slots_.entry(), slots_.personal()})
      QVERIFY2(QFile::exists(":" + page.path()), qPrintable(page.toString()));
    // Set once before the first window is made and kept for the run, so every test below works on
    // these pages.
    slots_.setSignIn(QUrl("qrc:/test/pages/TestSignInPage.qml"));
    slots_.setSettings(QUrl("qrc:/test/pages/TestSettingPage.qml"));
    slots_.setEntry(QUrl("qrc:/test/pages/TestEntryPage.qml"));
    slots_.setPersonal(QUrl("qrc:/test/pages/TestPersonalPage.qml"));
  }

  // Runs after a failed test too, so the old scene is gone before the next start() takes its
  // services away.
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

    // The button needs both boxes: terms alone leaves it disabled, terms and privacy enable it,
    // taking terms back disables it, and ticking it again enables it.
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
    // The list is compared in order and in full: terms first, then privacy, and no further launch.
    QTRY_COMPARE(launcher_->launches(), QList<plugins::FakeUrlLauncher::Launch>(
                                           {{ExternalLinks::termsDocument(), "_blank"},
                                            {ExternalLinks::privacyPolicy(), "_blank"}}));
    // Had a link click also toggled its box, the button would be disabled now.
    QVERIFY(startButton->isEnabled());

    click(startButton);
    QTRY_VERIFY(item("signInSlot"));
    QCOMPARE(store_->values.value("consent"), QVariant(true));
    // One write in all: ticking and unticking the boxes stored nothing, only the start button did.
    QCOMPARE(store_->writes, 1);

    clickIn("signInSlot", "reportSignedOut");
    QCOMPARE(home()->content(), Content::SignInPage);
    // The user has to exist before the slot reports. The report alone does not decide which page
    // is shown, as settingsSlotSeeUserFalse checks for the opposite case.
    identity_->setSignedIn(true);
    clickIn("signInSlot", "reportSignedIn");
    QTRY_VERIFY(item("mainFrame"));
  }

  void consentByKeyboardAlone() {
    start(false, false);
    // Keys go to the window, so the item with the active focus gets them; the test depends on the
    // tab order of the page.
    const auto press = [this](Qt::Key key) { QTest::keyClick(view_.get(), key); };
    press(Qt::Key_Tab);  // the terms box
    QVERIFY(findItem(item("termsRow"), "box")->hasActiveFocus());
    press(Qt::Key_Space);
    press(Qt::Key_Tab);  // the terms link
    QVERIFY(findItem(item("termsRow"), "link")->hasActiveFocus());
    press(Qt::Key_Return);
    QTRY_COMPARE(launcher_->launches().size(), 1);
    press(Qt::Key_Tab);  // the privacy box
    press(Qt::Key_Space);
    press(Qt::Key_Tab);  // the privacy link
    press(Qt::Key_Tab);  // the start button
    // Qt Quick gives no active focus to a disabled item, so getting here also shows that both
    // boxes were ticked by the Space key.
    QVERIFY(item("startButton")->hasActiveFocus());
    press(Qt::Key_Space);
    QTRY_VERIFY(item("signInSlot"));
    QCOMPARE(store_->values.value("consent"), QVariant(true));
  }

  void signedInUserWithConsentSeesTheMainFrame() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    QTRY_VERIFY(test::imageLoaded(item("appBarLogo")));
    QVERIFY(item("kindTabBar")->isVisible());
    QVERIFY(item("addButton")->isVisible());
    QVERIFY(item("testPersonalPage"));
  }

  void bottomItemsAndPageLifetime() {
    start(true, true);
    QTRY_VERIFY(item("testPersonalPage"));
    // A QPointer becomes null when its item is destroyed, so the test can later see that the page
    // was really closed; a plain pointer would dangle.
    QPointer<QQuickItem> personal = item("testPersonalPage");
    // Moves away from the first tab, so that the "2" read after coming back can only be a kept
    // selection.
    clickIn("kindTabBar", "kindTab2");
    QCOMPARE(item("shownTab")->property("text").toString(), QString("2"));

    // Tapping the selected item renders without making the page again.
    click(item("bottomItem0"));
    // The same address means the same page object, not a new one that looks alike.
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
    // Expected texts come from the current translations, so the test holds in whichever language
    // the environment selects.
    const Translations* texts = LocaleSettings::instance().currentTranslations();
    QCOMPARE(item("coming1")->property("text").toString(), texts->coming_1());
    QCOMPARE(item("coming1")->property("font").value<QFont>().pixelSize(), 24);
    QCOMPARE(item("coming2")->property("text").toString(), texts->coming_2());
    QCOMPARE(item("teamIcon")->width(), 84.0);
  }

  void entrySlotCallsBackToRender() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    // Created after the main frame has appeared, so renders during start-up are not counted.
    QSignalSpy renders(home(), &MyHomePageState::rendered);
    click(item("addButton"));
    settleNavigation();
    QVERIFY(item("entryDone"));
    click(item("entryDone"));
    // Checked without waiting: the callback has to render within the click itself, while the page
    // may take longer to leave.
    QCOMPARE(renders.size(), 1);
    QTRY_VERIFY(!item("entryDone"));
    QVERIFY(item("mainFrame"));
  }

  void settingsSlotSeeUserFalse() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    // Selects a tab other than the first, so that the "0" at the end proves a fresh start.
    clickIn("kindTabBar", "kindTab1");

    // Still signed in at the identity platform: the main frame stays.
    click(item("settingsButton"));
    settleNavigation();
    QVERIFY(item("logOut"));
    click(item("logOut"));
    // The page closes in both rounds; only the identity's answer decides whether the main frame or
    // the sign-in page is below it.
    QTRY_VERIFY(!item("logOut"));
    QCOMPARE(home()->content(), Content::MainFrame);

    // Signed out: the sign-in page follows.
    click(item("settingsButton"));
    settleNavigation();
    QVERIFY(item("logOut"));
    // Changed while the settings page is open and before the tap, so the same button now leads to
    // the sign-in page.
    identity_->setSignedIn(false);
    click(item("logOut"));
    settleNavigation();
    QVERIFY(item("signInSlot"));

    // Back in: the main frame starts again at the first tab.
    identity_->setSignedIn(true);
    clickIn("signInSlot", "reportSignedIn");
    QTRY_VERIFY(item("shownTab"));
    // Tab 1 was selected before the sign-out. Switching the bottom items keeps the selection, but
    // signing out and in again drops it.
    QCOMPARE(item("shownTab")->property("text").toString(), QString("0"));
  }

  void textsOfTheCurrentLanguage() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    const Translations* texts = LocaleSettings::instance().currentTranslations();
    QCOMPARE(item("kindTab0")->property("text").toString(), texts->type_race());
    QCOMPARE(item("kindTab1")->property("text").toString(), texts->type_practice());
    QCOMPARE(item("kindTab2")->property("text").toString(), texts->type_other());
    QCOMPARE(findItem(item("bottomItem0"), "label")->property("text").toString(), texts->bottom_1());
    QCOMPARE(findItem(item("bottomItem1"), "label")->property("text").toString(), texts->bottom_2());
    QCOMPARE(item("addButton")->property("toolTip").toString(), texts->tooltip());
  }

  void aNewLanguageWhileRunning() {
    start(true, true);
    QTRY_VERIFY(item("mainFrame"));
    TranslationProvider& provider = TranslationRoot::provider();
    Translations* before = provider.translations();
    // Picks a language that differs from the current one: from ja it goes to es, from en or es to
    // ja. Publishing it is therefore a real change.
    Translations* other = LocaleSettings::instance().translations(
        before->locale() == AppLocale::ja ? AppLocale::es : AppLocale::ja);
    // Read before the new language is published, to compare with afterwards.
    const QString kindTab = item("kindTab0")->property("text").toString();
    QSignalSpy renders(home(), &MyHomePageState::rendered);

    provider.publish(other);
    QCOMPARE(renders.size(), 1);
    QCOMPARE(findItem(item("bottomItem0"), "label")->property("text").toString(), other->bottom_1());
    // The kind tabs were labelled once, when the controller was made.
    QCOMPARE(item("kindTab0")->property("text").toString(), kindTab);

    // The provider outlives this test, so the former language is put back for the tests that
    // follow.
    provider.publish(before);
  }

  void consentSentencesInReadingOrder() {
    start(false, false);
    const Translations* texts = LocaleSettings::instance().currentTranslations();
    QQuickItem* row = item("termsRow");
    QQuickItem* before = findItem(row, "before");
    QQuickItem* link = findItem(row, "link");
    QQuickItem* after = findItem(row, "after");
    QCOMPARE(before->property("text").toString(), texts->check_terms_1());
    QCOMPARE(link->property("text").toString(), texts->check_terms_2());
    QCOMPARE(after->property("text").toString(), texts->check_terms_3());
    QCOMPARE(findItem(item("privacyRow"), "link")->property("text").toString(),
             texts->check_privacy_2());
    QCOMPARE(item("startButton")->property("text").toString(), texts->btn_start());
    // The pieces follow the box without gaps; an empty first piece puts the link first.
    QQuickItem* box = findItem(row, "box");
    // With a box at 0 that is 40 wide and an empty first piece, the link starts at 40; with a
    // first piece at 40 that is 60 wide, it starts at 100.
    const qreal linkStart = texts->check_terms_1().isEmpty() ? box->x() + box->width()
                                                              : before->x() + before->width();
    // QCOMPARE compares floating-point values with a tolerance, so rounding in the text widths
    // does no harm.
    QCOMPARE(link->x(), linkStart);
    QCOMPARE(after->x(), link->x() + link->width());
  }

  // The loading indicator takes every click and key; when it closes, the keyboard focus is
  // back where it was.
  void overlayTakesEveryClickWhileLoading() {
    start(false, false);
    auto* consent = root()->findChild<ConsentPageState*>("consentState");
    QVERIFY(consent);
    QQuickItem* box = findItem(item("termsRow"), "box");
    // With the focus on the box, a Space key that got past the overlay would reach it.
    box->forceActiveFocus();
    QVERIFY(box->hasActiveFocus());
    OverlayHost::instance().showLoading();
    QTRY_VERIFY(item("overlayMask")->isVisible());
    QCOMPARE(item("toastText")->property("text").toString(), QString("loading..."));
    clickIn("termsRow", "box");
    QTest::keyClick(view_.get(), Qt::Key_Space);
    QVERIFY(!box->hasActiveFocus());
    QVERIFY(!consent->termsAccepted());

    // A toast does not block: the page below takes the keys and the clicks.
    OverlayHost::instance().showSuccess("Grant Success!");
    QCOMPARE(item("toastText")->property("text").toString(), QString("Grant Success!"));
    // The focus is back as soon as the toast replaces the loading indicator, without a call to
    // dismiss().
    QVERIFY(box->hasActiveFocus());
    // Space ticks the box and the click below unticks it, so each kind of input is seen to arrive
    // by itself.
    QTest::keyClick(view_.get(), Qt::Key_Space);
    QVERIFY(consent->termsAccepted());
    clickIn("termsRow", "box");
    QVERIFY(!consent->termsAccepted());
    // The overlay host is shared, so the toast must not stay for the next test.
    OverlayHost::instance().dismiss();
    QVERIFY(!item("overlayMask")->isVisible());
  }

  void onlyLinkPiecesShowAHand() {
    start(false, false);
    for (const QString row : {"termsRow", "privacyRow"}) {
      QQuickItem* link = findItem(item(row), "link");
      // Exactly one child, which carries the cursor; this also makes first() below valid. The
      // plain pieces have no children, so nothing in them could set a hand.
      QCOMPARE(link->childItems().size(), 1);
      QCOMPARE(link->childItems().first()->cursor().shape(), Qt::PointingHandCursor);
      QVERIFY(findItem(item(row), "before")->childItems().isEmpty());
      QVERIFY(findItem(item(row), "after")->childItems().isEmpty());
    }
  }

  void darkBrightness() {
    start(false, false);
    // Switched while the scene is running, so the logo and colours have to follow without a new
    // page.
    Theme::instance().setDark(true);
    QCOMPARE(home()->logo().toString(), QString("qrc:/qt/qml/Mirlo/static/img/logo_white.png"));
    QCOMPARE(item("consentLogo")->property("source").toUrl(), home()->logo());
    // The address alone does not show that the image exists, so the test also waits until it has
    // loaded.
    QTRY_VERIFY(test::imageLoaded(item("consentLogo")));
    QQuickItem* firstPiece = findItem(item("termsRow"), "link");
    QCOMPARE(firstPiece->property("color").value<QColor>(), QColor("#2196F3"));
    // Checks the way back and leaves the shared theme light for whatever runs next.
    Theme::instance().setDark(false);
    QCOMPARE(item("consentLogo")->property("source").toUrl().toString(),
             QString("qrc:/qt/qml/Mirlo/static/img/logo_black.png"));
    QTRY_VERIFY(test::imageLoaded(item("consentLogo")));
  }
};

// A QQuickView needs a GUI application object, which QTEST_MAIN creates and QTEST_GUILESS_MAIN
// does not.
QTEST_MAIN(ShellUiTest)
#include "tst_shell_ui.moc"
