// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/oauth.h"

#include "session/error_and_warning.h"
#include "session/session.h"

#include <mirlo/debug_log.h>
#include <mirlo/sign_in/google_sign_in.h>

#include <exception>
#include <stdexcept>

namespace mirlo {
namespace {

Identity& requireIdentity() {
  Identity* identity = Session::instance().identity();
  if (!identity) throw std::runtime_error(kNoIdentityPlatform);
  return *identity;
}

// The debug log takes one line per error, so a multi-line text is joined.
QString errorText(const std::exception_ptr& error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = QStringLiteral("Unknown error.");
  }
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return text;
}

QCoro::Task<> signInWithProvider(const char* providerId) {
  Identity& identity = requireIdentity();
  sign_in::BrowserPresenter browser = Session::instance().browser();
  co_await identity.signInWithProvider(QString::fromLatin1(providerId), std::move(browser));
}

}  // namespace

QCoro::Task<> signInWithGoogle() {
  try {
    // A fresh handle with the default configuration: the client ID and the token storage are
    // the ones registered at start-up.
    sign_in::GoogleSignIn handle;
    const sign_in::GoogleSignInResult result = co_await handle.signIn();
    if (!result.account && !result.error.isEmpty()) throw std::runtime_error(result.error.toStdString());
    // Without an account both tokens stay empty; the identity platform refuses that credential,
    // which is how a cancellation without an error ends in the debug log too.
    const sign_in::GoogleSignInAuthentication tokens =
        result.account ? result.account->authentication() : sign_in::GoogleSignInAuthentication{};
    co_await requireIdentity().signInWithGoogle(tokens.accessToken, tokens.idToken);
  } catch (...) {
    debugLog(errorText(std::current_exception()));
  }
}

QCoro::Task<> signInWithMicrosoft() {
  try {
    co_await signInWithProvider(kMicrosoftProviderId);
  } catch (...) {
    debugLog(errorText(std::current_exception()));
  }
}

QCoro::Task<> signInWithLINE() {
  try {
    co_await signInWithProvider(kLineProviderId);
  } catch (...) {
    notifyWarning();
  }
}

QCoro::Task<> signInWithKakao() {
  try {
    co_await signInWithProvider(kKakaoProviderId);
  } catch (...) {
    notifyWarning();
  }
}

}  // namespace mirlo
