// SPDX-License-Identifier: GPL-3.0-or-later
// One account signs out and another signs in within one running application, against the real
// local stack (the sign-in stack and the reference record service): the first signs in with
// Google and has a swim, logs out in the settings; the second signs in with Microsoft. Nothing
// of the first is left in the keychain, in the files the application wrote or on the screen.
#include "fakes.h"
#include "reference_stack.h"
#include "sign_in_stack.h"

#include "entry/add_body.h"
#include "shell/my_home_page_state.h"
#include "platform/platform_services.h"
#include "records/http_backend.h"

#include <mirlo/firebase/testing/auth_emulator.h>

#include <QtCore/QProcess>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace mirlo;
using firebase::testing::AuthEmulator;
using Content = MyHomePageState::Content;

namespace {

// Every secret the keychain holds for service, read as the person's own keychain tools read it
// (secret-tool, of libsecret-tools); nothing when it cannot be read.
std::optional<QStringList> keychainSecrets(const QString& service) {
  QProcess tool;
  tool.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                             QStringLiteral("server"), service});
  if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
    return std::nullopt;
  QStringList secrets;
  for (const QByteArray& line : tool.readAllStandardOutput().split('\n'))
    if (line.startsWith("secret = ")) secrets << QString::fromUtf8(line.mid(9));
  return secrets;
}

}  // namespace

class AccountSwitchTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::SignInStack> stack_;
  std::unique_ptr<HttpBackend> backend_;
  std::unique_ptr<QQuickView> view_;
  MyHomePageState* home_ = nullptr;

  QQuickItem* item(const QString& name) const { return test::findItem(view_->rootObject(), name); }

  // The dates on the race tab's cards, top to bottom.
  QStringList raceCards() const {
    QStringList dates;
    QQuickItem* list = item(QStringLiteral("raceList"));
    for (int i = 0; QQuickItem* card = test::findItem(list, QStringLiteral("recordCard%1").arg(i)); ++i)
      dates << test::itemText(test::findItem(card, QStringLiteral("cardDate")));
    return dates;
  }

  // The waits run an event loop (spinUntil): the keychain's answers need one.
  void signInWith(const QString& button) {
    QVERIFY(spinUntil([&] { return home_->content() == Content::SignInPage && item(button) &&
                                   !item(QStringLiteral("navigator"))->property("busy").toBool(); }));
    test::click(item(button));
    QVERIFY2(spinUntil([&] { return home_->content() == Content::MainFrame; }, 30000), qPrintable(button));
  }

  // A swim of the signed-in account, added through the record service as another device of
  // theirs would; F5 lists it.
  void addSwimOn(QDate day) {
    const QString token = QCoro::waitFor(stack_->auth().currentUser()->getIdToken());
    RecordEntry entry{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("50m"), day, {}};
    entry.lapGrid[0] = {QStringLiteral("0"), QStringLiteral("31"), QStringLiteral("05")};
    QCOMPARE(QCoro::waitFor(backend_->postUserRecords(token, encodeAddBody(entry))),
             std::optional<QString>(QString::fromLatin1(kStatusWord)));
    QTest::keyClick(view_.get(), Qt::Key_F5);
  }

private slots:
  void initTestCase() {
    stack_ = std::make_unique<test::SignInStack>();
    if (!stack_->problem().isEmpty()) QFAIL(qPrintable(stack_->problem()));
    QVERIFY2(AuthEmulator::fromEnvironment(), "no auth emulator fixture");
    QVERIFY2(!test::referenceServiceUrl("record").isEmpty(), "no reference services fixture");
    QVERIFY2(keychainSecrets(stack_->keychainService()), "secret-tool (libsecret-tools) cannot read the keychain");
  }

  void cleanupTestCase() {
    view_.reset();
    Backend::setInstance(nullptr);
    PlatformServices::reset();
  }

  void nothingOfTheFirstIsLeft() {
    stack_->reset();
    QVERIFY(QCoro::waitFor(stack_->store()->writeBool("consent", true)));
    PlatformServices::setKeyValueStore(stack_->store());
    backend_ = std::make_unique<HttpBackend>(test::referenceServiceUrl("record"), test::referenceServiceUrl("points"));
    Backend::setInstance(backend_.get());
    view_ = test::showApp();
    QVERIFY(view_);
    home_ = view_->rootObject()->findChild<MyHomePageState*>("homeState");
    QVERIFY(home_);

    signInWith(QStringLiteral("googleButton"));
    QVERIFY(!QTest::currentTestFailed());
    const QString first = stack_->auth().currentUser()->uid();
    addSwimOn(QDate(2023, 9, 5));
    QTRY_COMPARE_WITH_TIMEOUT(raceCards(), QStringList{"2023/09/05"}, 30000);
    // What the keychain holds for the first account, and its tokens held elsewhere.
    QStringList firsts = *keychainSecrets(stack_->keychainService());
    QVERIFY2(firsts.size() >= 2, qPrintable(firsts.join(", ")));  // the identity platform's and Google's
    const auto google = QCoro::waitFor(stack_->googleTokens().load()).tokens;
    QVERIFY(google);
    firsts << google->accessToken << google->idToken << QCoro::waitFor(stack_->auth().currentUser()->getIdToken());

    test::click(item(QStringLiteral("settingsButton")));
    QVERIFY(spinUntil([&] { return item(QStringLiteral("settingEntry0")) &&
                                   !item(QStringLiteral("navigator"))->property("busy").toBool(); }));
    test::click(item(QStringLiteral("settingEntry0")));  // log out

    // The stand-ins know one person, whose accounts the identity platform joins by their
    // address: once the first account is gone from it, the next sign-in makes another.
    QCoro::waitFor(AuthEmulator::fromEnvironment()->deleteUser(first));
    signInWith(QStringLiteral("microsoftButton"));
    QVERIFY(!QTest::currentTestFailed());
    const QString second = stack_->auth().currentUser()->uid();
    QVERIFY(second != first);

    // The screen lists the second account's swims only: none at first, then their own.
    QTRY_VERIFY(item(QStringLiteral("raceList")) && item(QStringLiteral("raceList"))->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(raceCards(), QStringList(), 30000);
    addSwimOn(QDate(2024, 1, 20));
    QTRY_COMPARE_WITH_TIMEOUT(raceCards(), QStringList{"2024/01/20"}, 30000);

    const std::optional<QStringList> kept = keychainSecrets(stack_->keychainService());
    QVERIFY(kept && !kept->isEmpty());  // the second account's
    for (const QString& secret : *kept)
      for (const QString& old : firsts) QVERIFY2(!secret.contains(old), "a secret of the first account is kept");
    const auto scan = stack_->scanPlainFiles(firsts + QStringList{first});
    QVERIFY2(scan.holding.isEmpty(), qPrintable(scan.holding.join(", ")));
    // The scan read the second account's profile.
    QVERIFY(stack_->scanPlainFiles({second}).holding.contains(stack_->folder() + "/identity.ini"));
  }
};

QTEST_MAIN(AccountSwitchTest)
#include "tst_account_switch.moc"
