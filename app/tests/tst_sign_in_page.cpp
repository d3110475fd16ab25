// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in page in a window, driven through its buttons against the real local stack: the
// four flows' successes and failures, the 60-second bound, overlapping taps, the faces and
// the labels in three languages.
#include "fakes.h"
#include "sign_in_stack.h"

#include "platform/module_registration.h"
#include "shell/my_home_page_state.h"
#include "platform/platform_services.h"
#include "theme/theme.h"
#include "translation/translation_root.h"

#include <mirlo/clock.h>
#include <mirlo/translations/locale_settings.h>

#include <QtCore/QUrlQuery>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace mirlo;
using namespace std::chrono_literals;
using test::click;
using test::findItem;

namespace {

const QString kWarning = QStringLiteral("Warning:Faild to sign in.");
const QStringList kButtons = {"googleButton", "microsoftButton", "lineButton", "kakaoButton"};

enum class Outcome { Success, ForgedAnswerFirst, ProviderRefuses, GarbageCode, PlatformDown };

void useLocale(AppLocale locale) {
  TranslationRoot::provider().publish(LocaleSettings::instance().translations(locale));
}

}  // namespace

Q_DECLARE_METATYPE(Outcome)

class SignInPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::SignInStack> stack_;
  test::SeeUserRecorder recorder_;
  std::unique_ptr<QQuickView> view_;
  std::unique_ptr<test::LogLines> log_;

  QQuickItem* item(const QString& name) const { return findItem(view_->rootObject(), name); }

  // Google and Microsoft log the error's text, which holds errorPart; LINE and Kakao only the
  // warning.
  void verifyOneFailureLine(const QString& button, const QString& errorPart) {
    QCOMPARE(log_->lines.size(), 1);
    if (button == "lineButton" || button == "kakaoButton") {
      QCOMPARE(log_->lines.first(), kWarning);
    } else {
      QVERIFY2(log_->lines.first().contains(errorPart), qPrintable(log_->lines.first()));
    }
    // Nothing the browser carried back (code, state) reaches the log.
    for (const QUrl& answer : stack_->browser().returned) {
      for (const char* secret : {"code", "state"}) {
        const QString value = QUrlQuery(answer).queryItemValue(secret);
        if (value.size() > 8) QVERIFY(!log_->lines.first().contains(value));
      }
    }
  }

private slots:
  void initTestCase() {
    stack_ = std::make_unique<test::SignInStack>();
    if (!stack_->problem().isEmpty()) QFAIL(qPrintable(stack_->problem()));
  }

  void init() {
    stack_->reset();
    recorder_.calls.clear();
    useLocale(AppLocale::en);
    Theme::instance().setDark(false);
    view_ = std::make_unique<QQuickView>();
    registerMirloModule(view_->engine());
    view_->setInitialProperties({{"recorder", QVariant::fromValue<QObject*>(&recorder_)}});
    view_->setSource(QUrl("qrc:/test/pages/SignInHarness.qml"));
    QVERIFY2(view_->rootObject(), qPrintable(view_->errors().value(0).toString()));
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    log_ = std::make_unique<test::LogLines>();
  }

  void cleanup() {
    stack_->browser().waitUntilIdle();
    log_.reset();
    view_.reset();
  }

  void faces() {
    struct Face { const char* button; QColor face; QColor label; int icon; };
    const Face faces[] = {{"googleButton", "#FFFFFF", "#000000", 30},
                          {"microsoftButton", "#4B0082", "#FFFFFF", 25},
                          {"lineButton", "#06C755", "#FFFFFF", 30},
                          {"kakaoButton", "#FFDE00", "#000000", 25}};
    qreal lastY = item("signInLogo")->mapToScene({0, 0}).y();
    for (const Face& expected : faces) {
      QQuickItem* button = item(expected.button);
      QVERIFY(button);
      // Top to bottom in this order, each a 250 by 30 face inside a margin of 4.
      const qreal y = button->mapToScene({0, 0}).y();
      QVERIFY(y > lastY);
      lastY = y;
      QCOMPARE(button->width(), 258.0);
      QCOMPARE(button->height(), 38.0);
      QQuickItem* face = findItem(button, "face");
      QCOMPARE(face->size(), QSizeF(250, 30));
      QCOMPARE(face->property("radius").toReal(), 2.0);
      QCOMPARE(face->property("color").value<QColor>(), expected.face);
      QQuickItem* label = findItem(button, "label");
      QCOMPARE(label->property("color").value<QColor>(), expected.label);
      QCOMPARE(label->width(), 220.0);
      QCOMPARE(label->property("font").value<QFont>().pixelSize(), 13);
      QCOMPARE(label->property("font").value<QFont>().weight(), QFont::Bold);
      QCOMPARE(findItem(button, "icon")->width(), qreal(expected.icon));
      QTRY_VERIFY2(test::imageLoaded(findItem(button, "icon")), expected.button);
    }
    // The logo is 100 high, then a gap of 10 before the first button.
    QQuickItem* logo = item("signInLogo");
    QCOMPARE(logo->height(), 100.0);
    QCOMPARE(item("googleButton")->mapToScene({0, 0}).y() - logo->mapToScene({0, logo->height()}).y(), 10.0);
  }

  void labels_data() {
    QTest::addColumn<int>("locale");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("en") << int(AppLocale::en.index())
                        << QStringList{"Sign in with Google", "Sign in with Microsoft", "Log in with LINE", "Log in with Kakao"};
    QTest::newRow("ja") << int(AppLocale::ja.index())
                        << QStringList{"Googleでサインイン", "Microsoftでサインイン", "LINEでログイン", "Kakaoでログイン"};
    QTest::newRow("es") << int(AppLocale::es.index())
                        << QStringList{"Iniciar Sesión con Google", "Inicial Sesión con Microsoft", "Acceso con LINE", "Acceso con Kakao"};
  }

  void labels() {
    QFETCH(int, locale);
    QFETCH(QStringList, labels);
    useLocale(AppLocale::values[locale]);
    QStringList shown;
    for (const QString& button : kButtons) shown << findItem(item(button), "label")->property("text").toString();
    QCOMPARE(shown, labels);
  }

  void logoFollowsBrightness() {
    QVERIFY(item("signInLogo")->property("source").toUrl().path().endsWith("logo_black.png"));
    QTRY_VERIFY(test::imageLoaded(item("signInLogo")));
    Theme::instance().setDark(true);
    QVERIFY(item("signInLogo")->property("source").toUrl().path().endsWith("logo_white.png"));
    QTRY_VERIFY(test::imageLoaded(item("signInLogo")));
    // The buttons keep their colours.
    QCOMPARE(findItem(item("microsoftButton"), "face")->property("color").value<QColor>(), QColor("#4B0082"));
    QCOMPARE(findItem(item("googleButton"), "face")->property("color").value<QColor>(), QColor("#FFFFFF"));
  }

  void signIn_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("errorPart");  // of Google's or Microsoft's line
    struct Case {
      const char* name;
      Outcome outcome;
      const char* google;
      const char* microsoft;
    };
    const Case cases[] = {
        {"success", Outcome::Success, "", ""},
        {"forged answer first", Outcome::ForgedAnswerFirst, "", ""},
        {"provider refuses", Outcome::ProviderRefuses, "Sign-in was refused: access_denied",
         "[PROVIDER_ERROR] Sign-in was refused: access_denied"},
        {"garbage code", Outcome::GarbageCode, "(HTTP 400): invalid_grant",
         "[INVALID_IDP_RESPONSE]"},
        {"identity platform down", Outcome::PlatformDown, "[NETWORK_REQUEST_FAILED]",
         "[NETWORK_REQUEST_FAILED]"}};
    for (const QString& button : kButtons)
      for (const Case& c : cases)
        QTest::addRow("%s, %s", qPrintable(button), c.name)
            << button << c.outcome << (button == "googleButton" ? c.google : c.microsoft);
  }

  // Success (also when another page sent the loopback address a forged answer first): a current
  // user, nothing in the debug log, seeUser(true) once. Every failure: nobody signed in, exactly
  // the provider's one line, seeUser(false) once.
  void signIn() {
    QFETCH(QString, button);
    QFETCH(Outcome, outcome);
    QFETCH(QString, errorPart);
    TestBrowser& browser = stack_->browser();
    switch (outcome) {
      case Outcome::Success: break;
      case Outcome::ForgedAnswerFirst: browser.forgedAnswerFirst = true; break;
      case Outcome::ProviderRefuses: browser.answerBadly(TestBrowser::BadAnswer::RefusedAtProvider); break;
      case Outcome::GarbageCode: browser.answerBadly(TestBrowser::BadAnswer::GarbageCode); break;
      case Outcome::PlatformDown:
        stack_->reset(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(test::SignInStack::closedPort())));
        break;
    }
    click(item(button));
    QTRY_COMPARE_WITH_TIMEOUT(recorder_.calls.size(), 1, 30000);
    const bool success = outcome == Outcome::Success || outcome == Outcome::ForgedAnswerFirst;
    QCOMPARE(recorder_.calls, QList<bool>{success});
    QCOMPARE(stack_->auth().currentUser() != nullptr, success);
    if (success) QCOMPARE(log_->lines, QStringList());
    else verifyOneFailureLine(button, errorPart);
    if (outcome == Outcome::ForgedAnswerFirst) QCOMPARE(browser.forgedStatus, 400);
    // Nothing more arrives later.
    stack_->browser().waitUntilIdle();
    QTest::qWait(50);
    QCOMPARE(recorder_.calls.size(), 1);
  }

  void browserNeverReturns_data() {
    QTest::addColumn<QString>("button");
    for (const QString& button : kButtons) QTest::newRow(qPrintable(button)) << button;
  }

  // A browser page closed without an answer: the flow ends when 60 seconds have passed, not before.
  void browserNeverReturns() {
    QFETCH(QString, button);
    ManualClock clock;
    ScopedClock useClock(clock);
    stack_->browser().behaviour = TestBrowser::Behaviour::NeverReturn;
    click(item(button));
    QTRY_VERIFY(!stack_->browser().opened.isEmpty());
    clock.advance(59s);
    QTest::qWait(100);
    QCOMPARE(recorder_.calls, QList<bool>());
    clock.advance(1s);
    QTRY_COMPARE(recorder_.calls, QList<bool>{false});
    QVERIFY(!stack_->auth().currentUser());
    verifyOneFailureLine(button, "No answer from the browser within 60 seconds.");
  }

  void twoQuickTaps_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("allow");
    QTest::newRow("Google, both signed in") << "googleButton" << true;
    QTest::newRow("Microsoft, both signed in") << "microsoftButton" << true;
    QTest::newRow("Kakao, both refused") << "kakaoButton" << false;
  }

  // Nothing serialises the flows: each tap runs its own and each answers once.
  void twoQuickTaps() {
    QFETCH(QString, button);
    QFETCH(bool, allow);
    if (!allow) stack_->browser().behaviour = TestBrowser::Behaviour::Refuse;
    click(item(button));
    click(item(button));
    QTRY_COMPARE_WITH_TIMEOUT(recorder_.calls.size(), 2, 30000);
    QCOMPARE(recorder_.calls, (QList<bool>{allow, allow}));
    QCOMPARE(stack_->auth().currentUser() != nullptr, allow);
    if (allow) QCOMPARE(log_->lines, QStringList());
    else QCOMPARE(log_->lines, (QStringList{kWarning, kWarning}));
  }

  // In the real application the first flow to sign in replaces the sign-in page by the main
  // frame; the other flow still ends, and its answer reaches the home controller.
  void twoQuickTapsInTheApp() {
    view_.reset();
    auto store = std::make_shared<test::FakeKeyValueStore>();
    store->values.insert("consent", true);
    PlatformServices::setKeyValueStore(store);
    view_ = test::showApp();
    QVERIFY(view_);
    auto* home = view_->rootObject()->findChild<MyHomePageState*>("homeState");
    QTRY_COMPARE(home->content(), MyHomePageState::Content::SignInPage);
    QTRY_VERIFY(item("googleButton"));
    QSignalSpy renders(home, &MyHomePageState::rendered);
    click(item("googleButton"));
    click(item("microsoftButton"));
    QTRY_COMPARE_WITH_TIMEOUT(home->content(), MyHomePageState::Content::MainFrame, 30000);
    // Each flow's answer renders the controller once.
    QTRY_COMPARE_WITH_TIMEOUT(renders.count(), 2, 30000);
    QVERIFY(stack_->browser().waitUntilIdle());
    QTest::qWait(50);
    QCOMPARE(renders.count(), 2);
    QCOMPARE(home->content(), MyHomePageState::Content::MainFrame);
    // Only the controller's own lines: no flow failed.
    QCOMPARE(log_->lines.filter(QRegularExpression("^(?!true$|false$)")), QStringList());
    PlatformServices::reset();
  }

  // The keyboard reaches the buttons: focus and space run the flow like a tap.
  void keyboard() {
    QQuickItem* google = item("googleButton");
    google->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view_.get(), Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(recorder_.calls, QList<bool>{true}, 30000);
  }
};

QTEST_MAIN(SignInPageTest)
#include "tst_sign_in_page.moc"
