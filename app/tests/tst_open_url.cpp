// SPDX-License-Identifier: GPL-3.0-or-later
// openhUrl and the external addresses.
#include "fakes.h"

#include "platform/out.h"
#include "platform/platform_services.h"

#include <mirlo/plugins/fake_url_launcher.h>

#include <QtTest/QtTest>

using namespace mirlo;

// Opens addresses with openhUrl through a fake launcher and compares what was launched and what
// was logged: success is silent, failure leaves one line. Each launcher lives on its test's stack
// and is installed by pointer, so the services are reset around every test to keep one test's
// launcher out of the next.
class OpenUrlTest : public QObject {
  Q_OBJECT

private slots:
  void init() { PlatformServices::reset(); }
  void cleanup() { PlatformServices::reset(); }

  void opensInANewWindowWithoutALogLine() {
    plugins::FakeUrlLauncher launcher;
    PlatformServices::setUrlLauncher(&launcher);
    test::LogLines log;
    const QUrl address("https://mirlo.example.org/docs/#privacyPolicy");
    // Two taps in quick succession open the address twice.
    auto first = openhUrl(address);
    // Started before the first task is waited for, so the two calls may overlap; neither may
    // swallow the other.
    auto second = openhUrl(address);
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    const plugins::FakeUrlLauncher::Launch launch{address, "_blank"};
    QCOMPARE(launcher.launches(), QList<plugins::FakeUrlLauncher::Launch>({launch, launch}));
    QVERIFY(log.lines.isEmpty());
  }

  void aRefusedAddressLeavesOneLine() {
    plugins::FakeUrlLauncher launcher;
    launcher.setLaunchable([](const QUrl&) { return false; });
    PlatformServices::setUrlLauncher(&launcher);
    test::LogLines log;
    QCoro::waitFor(openhUrl(QUrl("https://mirlo.example.org/inquiry")));
    QCOMPARE(log.lines, QStringList({"Cannot launch url: https://mirlo.example.org/inquiry"}));
    // The refusal comes before any launch, so the launcher records nothing.
    QVERIFY(launcher.launches().isEmpty());
  }

  void withoutALauncherNothingOpens() {
    test::LogLines log;
    // init() has left no launcher installed, and the outcome is the same line as for a refused
    // address.
    QCoro::waitFor(openhUrl(QUrl("https://ko-fi.com/mirlo")));
    QCOMPARE(log.lines, QStringList({"Cannot launch url: https://ko-fi.com/mirlo"}));
  }

  // The terms of use and the privacy policy are two sections of the documentation site.
  void termsAndPrivacyAreSectionsOfTheSite() {
    QCOMPARE(ExternalLinks::termsOfUse().fragment(), QStringLiteral("termsOfUse"));
    QCOMPARE(ExternalLinks::privacyPolicy().fragment(), QStringLiteral("privacyPolicy"));
    // Without their fragments both addresses must be equal, so they can differ only in the
    // section.
    QCOMPARE(ExternalLinks::termsOfUse().adjusted(QUrl::RemoveFragment), ExternalLinks::privacyPolicy().adjusted(QUrl::RemoveFragment));
  }
};

QTEST_GUILESS_MAIN(OpenUrlTest)
#include "tst_open_url.moc"
