// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page in a window against the real local stack: its six entries in every
// language, the links, the licence page, and log-out (signs out of both platforms, empties the
// key-value store and the Google tokens, hands false once and closes, whatever fails).
#include "fakes.h"
#include "sign_in_stack.h"

#include "settings/license_page_state.h"
#include "platform/module_registration.h"
#include "shell/my_home_page_state.h"
#include "session/oauth.h"
#include "platform/out.h"
#include "platform/platform_services.h"
#include "translation/translation_root.h"

#include <mirlo/build_config.h>
#include <mirlo/plugins/fake_url_launcher.h>
#include <mirlo/translations/locale_settings.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace mirlo;
using test::click;
using test::findItem;

namespace {

void useLocale(AppLocale locale) {
  TranslationRoot::provider().publish(LocaleSettings::instance().translations(locale));
}

}  // namespace

class SettingPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::SignInStack> stack_;
  std::unique_ptr<plugins::FakeUrlLauncher> launcher_;
  test::SeeUserRecorder recorder_;
  std::unique_ptr<QQuickView> view_;

  QQuickItem* item(const QString& name) const { return findItem(view_->rootObject(), name); }
  QQuickItem* entry(int index) const { return item(QStringLiteral("settingEntry%1").arg(index)); }
  int depth() const { return view_->rootObject()->property("depth").toInt(); }
  void settle() { QTRY_VERIFY(!view_->rootObject()->property("busy").toBool()); }

  // A user signed in with Google through the real flow, tokens stored, consent given.
  void signInWithGoogleAndConsent() {
    QCoro::waitFor(signInWithGoogle());
    QVERIFY(stack_->auth().currentUser());
    QVERIFY(QCoro::waitFor(stack_->googleTokens().load()).tokens);
    QVERIFY(QCoro::waitFor(stack_->store()->writeBool("consent", true)));
  }

  // The tokens of the signed-in user are in none of the files the application wrote: the
  // key-value store, the identity platform's profile, anything in the configuration or cache
  // folders (the keychain keeps its own files elsewhere).
  void verifyNoTokenInPlainFiles() {
    const auto google = QCoro::waitFor(stack_->googleTokens().load()).tokens;
    QVERIFY(google);
    const auto refresh = QCoro::waitFor(stack_->googleTokens().readRefreshToken());
    QCOMPARE(refresh.status, SecretStore::Status::Ok);
    const QStringList tokens = {google->accessToken, google->idToken, QString::fromUtf8(refresh.secret),
                                QCoro::waitFor(stack_->auth().currentUser()->getIdToken())};
    for (const QString& token : tokens) QVERIFY(token.size() > 20);
    const auto scan = stack_->scanPlainFiles(tokens);
    QVERIFY2(scan.holding.isEmpty(), qPrintable(scan.holding.join(", ")));
    // The scan saw what the sign-in wrote.
    QVERIFY2(scan.read.contains(stack_->store()->fileName()), qPrintable(scan.read.join(", ")));
    QVERIFY2(scan.read.contains(stack_->folder() + "/identity.ini"), qPrintable(scan.read.join(", ")));
  }

private slots:
  void initTestCase() {
    stack_ = std::make_unique<test::SignInStack>();
    if (!stack_->problem().isEmpty()) QFAIL(qPrintable(stack_->problem()));
  }

  void init() {
    stack_->reset();
    PlatformServices::reset();
    PlatformServices::setKeyValueStore(stack_->store());  // the store that log-out empties
    launcher_ = std::make_unique<plugins::FakeUrlLauncher>();
    PlatformServices::setUrlLauncher(launcher_.get());
    recorder_.calls.clear();
    recorder_.onRecord = {};
    useLocale(AppLocale::en);
    view_ = std::make_unique<QQuickView>();
    registerMirloModule(view_->engine());
    view_->setInitialProperties({{"recorder", QVariant::fromValue<QObject*>(&recorder_)}});
    view_->setSource(QUrl("qrc:/test/pages/SettingHarness.qml"));
    QVERIFY2(view_->rootObject(), qPrintable(view_->errors().value(0).toString()));
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    settle();
    QCOMPARE(depth(), 2);
  }

  void cleanup() {
    stack_->browser().waitUntilIdle();
    view_.reset();
  }

  void entries_data() {
    QTest::addColumn<int>("locale");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("en") << int(AppLocale::en.index())
                        << QStringList{"Log out", "Terms of Service", "Privacy Policy", "Licenses", "The Inquiry Form", "Ko-Fi"};
    QTest::newRow("ja") << int(AppLocale::ja.index())
                        << QStringList{"ログアウト", "利用規約", "プライバシーポリシー", "ライセンス", "お問い合わせ", "Ko-Fi"};
    QTest::newRow("es") << int(AppLocale::es.index())
                        << QStringList{"Cerrar Sesión", "Términos del Servicio", "Política de Privacidad", "Las Licencias",
                                       "El formulario de consulta", "Ko-Fi"};
  }

  // Six entries top to bottom, with their icons; only "Ko-Fi" stays the same in every language.
  void entries() {
    QFETCH(int, locale);
    QFETCH(QStringList, titles);
    useLocale(AppLocale::values[locale]);
    const QStringList icons = {"logout", "article", "article", "article", "contact_support", "volunteer_activism"};
    QStringList shown;
    qreal lastY = -1;
    for (int i = 0; i < 6; ++i) {
      QQuickItem* line = entry(i);
      QVERIFY(line);
      shown << line->property("text").toString();
      const qreal y = line->mapToScene({0, 0}).y();
      QVERIFY(y > lastY);
      lastY = y;
    }
    QVERIFY(!entry(6));
    QCOMPARE(shown, titles);
    QVariantList entries = view_->rootObject()->findChild<QObject*>("settingState")->property("entries").toList();
    QStringList glyphs;
    for (const QVariant& e : entries) glyphs << e.toMap().value("glyph").toString();
    QCOMPARE(glyphs, icons);
  }

  void links_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QUrl>("address");
    QUrl terms(QString::fromUtf8(config::DOCUMENTATION_SITE_URL));
    terms.setFragment("termsOfUse");
    QUrl privacy(QString::fromUtf8(config::DOCUMENTATION_SITE_URL));
    privacy.setFragment("privacyPolicy");
    QTest::newRow("terms") << 1 << terms;
    QTest::newRow("privacy") << 2 << privacy;
    QTest::newRow("inquiry form") << 4 << QUrl(QString::fromUtf8(config::INQUIRY_FORM_URL));
    QTest::newRow("Ko-Fi") << 5 << QUrl(QString::fromUtf8(config::DONATION_PAGE_URL));
  }

  void links() {
    QFETCH(int, index);
    QFETCH(QUrl, address);
    click(entry(index));
    QTRY_COMPARE(launcher_->launches().size(), 1);
    QCOMPARE(launcher_->launches().first().url, address);
    QCOMPARE(depth(), 2);
    QCOMPARE(recorder_.calls, QList<bool>());
  }

  // The licence page lists MIRLO's own licence first, then what the application ships; each
  // entry opens its full text.
  void licences() {
    const QVariantList licenses = LicensePageState::licenses();
    QStringList names;
    for (const QVariant& license : licenses) {
      const QVariantMap component = license.toMap();
      names << component["name"].toString();
      QVERIFY2(!component["text"].toString().isEmpty(), qPrintable(names.last()));
    }
    QCOMPARE(names, (QStringList{"MIRLO", "Qt", "QCoro", "QtKeychain", "Material Icons"}));
    QCOMPARE(licenses.first().toMap()["license"].toString(),
             QStringLiteral("GNU General Public License v3.0 or later"));

    click(entry(3));
    settle();
    QCOMPARE(depth(), 3);
    QQuickItem* list = item("licenseList");
    QVERIFY(list);
    QCOMPARE(list->property("count").toInt(), licenses.size());
    click(item("license0"));
    settle();
    QCOMPARE(depth(), 4);
    const QString text = item("licenseText")->property("text").toString();
    QVERIFY(text.contains("GNU GENERAL PUBLIC LICENSE"));
    QVERIFY(text.contains("Version 3, 29 June 2007"));
    QVERIFY(!text.contains("LESSER"));
    // Back to the settings page with the back controls.
    click(findItem(view_->rootObject()->property("currentItem").value<QQuickItem*>(), "closePageButton"));
    settle();
    click(findItem(view_->rootObject()->property("currentItem").value<QQuickItem*>(), "closePageButton"));
    settle();
    QCOMPARE(depth(), 2);
  }

  // Log-out: both platforms forget the user, the store and the Google tokens are emptied before
  // the controller hears false (once), and the page closes; a second tap meanwhile changes nothing.
  void logOut() {
    signInWithGoogleAndConsent();
    bool signedOutAtCallback = false;
    recorder_.onRecord = [&] {
      signedOutAtCallback = !stack_->auth().currentUser() &&
          QCoro::waitFor(stack_->store()->readBool("consent")) == KeyValueStore::BoolRead::Absent;
    };
    click(entry(0));
    click(entry(0));
    QTRY_COMPARE(recorder_.calls, QList<bool>{false});
    QVERIFY(signedOutAtCallback);
    settle();
    QCOMPARE(depth(), 1);
    QVERIFY(!stack_->auth().currentUser());
    QCOMPARE(QCoro::waitFor(stack_->store()->readBool("consent")), KeyValueStore::BoolRead::Absent);
    QVERIFY(!QCoro::waitFor(stack_->googleTokens().load()).tokens);
    QTest::qWait(50);
    QCOMPARE(recorder_.calls, QList<bool>{false});
  }

  // The real application: sign in with Google on the sign-in page, open the settings from the
  // main frame and log out: the sign-in page is back and nothing of the user is kept.
  void signInAndOutThroughTheApp() {
    view_.reset();
    QVERIFY(QCoro::waitFor(stack_->store()->writeBool("consent", true)));
    view_ = test::showApp();
    QVERIFY(view_);
    auto* home = view_->rootObject()->findChild<MyHomePageState*>("homeState");
    QVERIFY(home);
    QTRY_COMPARE(home->content(), MyHomePageState::Content::SignInPage);
    QTRY_VERIFY(item("googleButton"));
    click(item("googleButton"));
    QTRY_COMPARE_WITH_TIMEOUT(home->content(), MyHomePageState::Content::MainFrame, 30000);
    verifyNoTokenInPlainFiles();

    QTRY_VERIFY(item("settingsButton"));
    click(item("settingsButton"));
    QTRY_VERIFY(entry(0));
    QTRY_VERIFY(!item("navigator")->property("busy").toBool());
    click(entry(0));
    QTRY_COMPARE(home->content(), MyHomePageState::Content::SignInPage);
    QTRY_VERIFY(!item("navigator")->property("busy").toBool());
    QCOMPARE(item("navigator")->property("depth").toInt(), 1);
    QVERIFY(item("googleButton"));
    QVERIFY(!stack_->auth().currentUser());
    QCOMPARE(QCoro::waitFor(stack_->store()->readBool("consent")), KeyValueStore::BoolRead::Absent);
    QVERIFY(!QCoro::waitFor(stack_->googleTokens().load()).tokens);
  }

  // A sign-out that fails for real (the key-value store cannot be written) changes nothing for
  // the person: false once, the page closes, and what could be removed is gone.
  void logOutWhenSignOutsFail() {
    signInWithGoogleAndConsent();
    const QString storeFile = stack_->store()->fileName();
    QVERIFY(QFile::remove(storeFile));
    QVERIFY(QDir().mkdir(storeFile));  // a folder where the file was: no write can succeed
    QVERIFY(!QCoro::waitFor(stack_->store()->writeBool("probe", true)));
    click(entry(0));
    QTRY_COMPARE(recorder_.calls, QList<bool>{false});
    settle();
    QCOMPARE(depth(), 1);
    QVERIFY(!stack_->auth().currentUser());
    QVERIFY(!QCoro::waitFor(stack_->googleTokens().load()).tokens);
    QVERIFY(QDir().rmdir(storeFile));
  }
};

QTEST_MAIN(SettingPageTest)
#include "tst_setting_page.moc"
