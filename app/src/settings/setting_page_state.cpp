// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/setting_page_state.h"

#include "platform/out.h"
#include "session/session.h"

#include <mirlo/clock.h>

#include <QtCore/QPointer>

namespace mirlo {
namespace {

QVariantMap entry(SettingPageState::Entry entry, const char* titleKey, const char* title,
                  const char* glyph) {
  return {{QStringLiteral("entry"), QVariant::fromValue(entry)},
          {QStringLiteral("titleKey"), QString::fromLatin1(titleKey)},
          {QStringLiteral("title"), QString::fromLatin1(title)},
          {QStringLiteral("glyph"), QString::fromLatin1(glyph)}};
}

}  // namespace

void SettingPageState::setSeeUser(const QJSValue& function) {
  seeUserJs_ = function;
  seeUser_ = seeUserFromJs(function);
  emit seeUserChanged();
}

void SettingPageState::setSeeUser(SeeUser seeUser) {
  seeUserJs_ = QJSValue();
  seeUser_ = std::move(seeUser);
  emit seeUserChanged();
}

QVariantList SettingPageState::entries() {
  return {entry(Entry::LogOut, "settings_logout", "", "logout"),
          entry(Entry::TermsOfUse, "settings_termsOfUse", "", "article"),
          entry(Entry::PrivacyPolicy, "settings_privaryPolicy", "", "article"),
          entry(Entry::Licenses, "settings_license", "", "article"),
          entry(Entry::InquiryForm, "settings_inqueryForm", "", "contact_support"),
          entry(Entry::Donation, "", "Ko-Fi", "volunteer_activism")};
}

void SettingPageState::activate(Entry entry) {
  // Each action runs on by itself; QCoro frees its task when it ends.
  switch (entry) {
    case Entry::LogOut:
      if (!loggingOut_) [[maybe_unused]] QCoro::Task<> running = logOut();
      return;
    case Entry::TermsOfUse: openhUrl(ExternalLinks::termsOfUse()); return;
    case Entry::PrivacyPolicy: openhUrl(ExternalLinks::privacyPolicy()); return;
    case Entry::Licenses: emit licensesRequested(); return;
    case Entry::InquiryForm: openhUrl(ExternalLinks::inquiryForm()); return;
    case Entry::Donation: openhUrl(ExternalLinks::donationPage()); return;
  }
}

QCoro::Task<> SettingPageState::logOut() {
  loggingOut_ = true;
  // The user may close the page while the sign-out runs; the controller must hear false anyway.
  const QPointer<SettingPageState> self(this);
  const SeeUser seeUser = seeUser_;
  // The controller shows the sign-in page only once nobody is signed in, and the store must be
  // empty by then: the sign-out is waited for before false is handed over, but not for ever.
  co_await Clock::instance().waitAtMost(kLogOutWait, Session::instance().signOut());
  if (seeUser) seeUser(false);
  if (!self) co_return;
  self->loggingOut_ = false;
  emit self->closeRequested();
}

}  // namespace mirlo
