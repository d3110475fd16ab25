// SPDX-License-Identifier: GPL-3.0-or-later
#include "setting_page_state.h"

#include "out.h"
#include "session/session.h"

#include <mirlo/google_sign_in/google_sign_in.h>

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

QCoro::Task<> signOutOfGoogle() {
  google::GoogleSignIn handle;
  // An error (no keychain, say) changes nothing for the user: they asked to leave.
  co_await handle.signOut();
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
    case Entry::TermsOfUse: openhUrl(Out::termsOfUse()); return;
    case Entry::PrivacyPolicy: openhUrl(Out::privacyPolicy()); return;
    case Entry::Licenses: emit licensesRequested(); return;
    case Entry::InquiryForm: openhUrl(Out::inquiryForm()); return;
    case Entry::Donation: openhUrl(Out::donationPage()); return;
  }
}

QCoro::Task<> SettingPageState::logOut() {
  loggingOut_ = true;
  emit loggingOutChanged();
  // The user may close the page while the sign-outs run; the controller must hear false anyway.
  const QPointer<SettingPageState> self(this);
  const SeeUser seeUser = seeUser_;
  // Both start at once. The controller shows the sign-in page only once the identity platform
  // has no current user, so its sign-out is awaited before false is handed over; the Google
  // client's is awaited too, so that the key-value store is empty by then.
  QCoro::Task<> identityPlatform = Session::instance().signOut();
  QCoro::Task<> googleClient = signOutOfGoogle();
  try {
    co_await std::move(identityPlatform);
  } catch (...) {
  }
  try {
    co_await std::move(googleClient);
  } catch (...) {
  }
  if (seeUser) seeUser(false);
  if (!self) co_return;
  self->loggingOut_ = false;
  emit self->loggingOutChanged();
  emit self->closeRequested();
}

}  // namespace mirlo
