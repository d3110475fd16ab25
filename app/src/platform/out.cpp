// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/out.h"

#include "platform/platform_services.h"

#include <mirlo/build_config.h>
#include <mirlo/debug_log.h>
#include <mirlo/plugins/url_launcher.h>

namespace mirlo {
namespace {

// Turns build-time addresses into QUrls and passes addresses on to the URL launcher, which is
// looked up in PlatformServices at each call rather than kept. openhUrl asks canLaunch first and
// logs a refusal, while systemBrowser launches directly and hands the result to its caller, false
// when no launcher is installed.
QUrl documentationPage(const char* fragment) {
  QUrl page(QString::fromUtf8(config::DOCUMENTATION_SITE_URL));
  page.setFragment(QString::fromLatin1(fragment));
  return page;
}

}  // namespace

QCoro::Task<> openhUrl(QUrl address) {
  plugins::UrlLauncher* launcher = PlatformServices::urlLauncher();
  if (launcher && launcher->canLaunch(address)) {
    // The browser's answer is not waited for: the page stays usable while it starts.
    launcher->launch(address, QStringLiteral("_blank"));
    co_return;
  }
  debugLog(QStringLiteral("Cannot launch url: ") + address.toString());
}

sign_in::BrowserPresenter systemBrowser() {
  return sign_in::presentWith([](const QUrl& address) {
    plugins::UrlLauncher* launcher = PlatformServices::urlLauncher();
    return launcher && launcher->launch(address, QString());
  });
}

QUrl ExternalLinks::termsOfUse() { return documentationPage("termsOfUse"); }
QUrl ExternalLinks::privacyPolicy() { return documentationPage("privacyPolicy"); }
QUrl ExternalLinks::termsDocument() { return QUrl(QString::fromUtf8(config::TERMS_DOCUMENT_URL)); }
QUrl ExternalLinks::inquiryForm() { return QUrl(QString::fromUtf8(config::INQUIRY_FORM_URL)); }
QUrl ExternalLinks::donationPage() { return QUrl(QString::fromUtf8(config::DONATION_PAGE_URL)); }

// Without the mirlo:: qualifier the name would find this member and recurse. The returned task can
// be dropped because the coroutine awaits nothing and finishes within the call.
void ExternalLinks::openhUrl(const QUrl& address) { mirlo::openhUrl(address); }

}  // namespace mirlo
