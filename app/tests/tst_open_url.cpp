// openhUrl and the external addresses.
#include "fakes.h"

#include "out.h"
#include "platform_services.h"

#include <mirlo/build_config.h>

#include <QtTest/QtTest>

using namespace mirlo;

class OpenUrlTest : public QObject {
  Q_OBJECT

private slots:
  void init() { PlatformServices::reset(); }

  void opensInANewWindowWithoutALogLine() {
    auto launcher = std::make_unique<test::FakeUrlLauncher>(true);
    auto* fake = launcher.get();
    PlatformServices::setUrlLauncher(std::move(launcher));
    test::LogLines log;
    const QUrl address("https://mirlo.example.org/docs/#privacyPolicy");
    QCoro::waitFor(openhUrl(address));
    QCoro::waitFor(openhUrl(address));  // two taps open it twice
    QCOMPARE(fake->launched, QList<QUrl>({address, address}));
    QCOMPARE(fake->windowNames, QStringList({"_blank", "_blank"}));
    QVERIFY(log.lines.isEmpty());
  }

  void aRefusedAddressLeavesOneLine() {
    auto launcher = std::make_unique<test::FakeUrlLauncher>(false);
    auto* fake = launcher.get();
    PlatformServices::setUrlLauncher(std::move(launcher));
    test::LogLines log;
    QCoro::waitFor(openhUrl(QUrl("https://mirlo.example.org/inquiry")));
    QCOMPARE(log.lines, QStringList({"Cannot launch url: https://mirlo.example.org/inquiry"}));
    QVERIFY(fake->launched.isEmpty());
  }

  void withoutALauncherNothingOpens() {
    test::LogLines log;
    QCoro::waitFor(openhUrl(QUrl("https://ko-fi.com/mirlo")));
    QCOMPARE(log.lines, QStringList({"Cannot launch url: https://ko-fi.com/mirlo"}));
  }

  void addressesComeFromTheBuildConfiguration() {
    const QString site = QString::fromUtf8(config::DOCUMENTATION_SITE_URL);
    QCOMPARE(Out::termsOfUse().toString(), site + "#termsOfUse");
    QCOMPARE(Out::privacyPolicy().toString(), site + "#privacyPolicy");
    QCOMPARE(Out::termsDocument().toString(), QString::fromUtf8(config::TERMS_DOCUMENT_URL));
    QCOMPARE(Out::inquiryForm().toString(), QString::fromUtf8(config::INQUIRY_FORM_URL));
    QCOMPARE(Out::donationPage().toString(), QString::fromUtf8(config::DONATION_PAGE_URL));
  }
};

QTEST_GUILESS_MAIN(OpenUrlTest)
#include "tst_open_url.moc"
