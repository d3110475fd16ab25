// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/provider_sign_in.h"

#include "mirlo/sign_in/loopback_listener.h"

#include <mirlo/firebase/firebase_exception.h>

#include <QtCore/QPointer>

namespace mirlo::sign_in {
namespace {
using firebase::FirebaseException;
using Status = LoopbackListener::Outcome::Status;

QString codeFor(Status status) {
  switch (status) {
    case Status::ProviderError:
      return QStringLiteral("PROVIDER_ERROR");
    case Status::TimedOut:
      return QStringLiteral("WEB_CONTEXT_TIMEOUT");
    case Status::Received:
      break;
  }
  return QStringLiteral("INVALID_RESPONSE");
}
}  // namespace

ProviderSignIn::ProviderSignIn(firebase::FirebaseAuth& auth, BrowserPresenter browserPresenter)
    : auth_(auth), browserPresenter_(std::move(browserPresenter)) {}

QCoro::Task<firebase::UserCredential> ProviderSignIn::signInWithProvider(OAuthProvider provider) {
  // The listener lives on this frame: however the attempt ends, it is closed with it.
  LoopbackListener listener;
  if (auto error = listener.listen())
    throw FirebaseException(QStringLiteral("WEB_CONTEXT_UNAVAILABLE"), *error);
  const QString continueUri = listener.redirectUri().toString();

  QPointer<firebase::FirebaseAuth> auth(&auth_);
  const firebase::AuthUri authUri = co_await auth_.createAuthUri(
      provider.providerId, continueUri, provider.scopes, provider.customParameters);

  // The platform ties its session to the state in the address; the answer must carry the same
  // one, or it is not the answer to this request.
  const QString state = callbackParameter(authUri.authUri, QStringLiteral("state"));
  if (state.isEmpty()) {
    throw FirebaseException(
        QStringLiteral("INVALID_RESPONSE"),
        QStringLiteral("The identity platform's sign-in address has no state."));
  }
  listener.expectState(state);

  const QUrl address = authUri.authUri;
  if (!co_await browserPresenter_(address)) {
    throw FirebaseException(QStringLiteral("WEB_CONTEXT_UNAVAILABLE"),
                            QStringLiteral("The browser could not be opened for sign-in."));
  }
  const LoopbackListener::Outcome outcome = co_await listener.waitForRedirect(kBrowserTimeout);
  if (outcome.status != Status::Received)
    throw FirebaseException(codeFor(outcome.status), outcome.error);
  if (!auth) {
    throw FirebaseException(QStringLiteral("INVALID_RESPONSE"),
                            QStringLiteral("The identity platform is gone."));
  }
  // The whole callback address goes back: the platform reads the provider's answer from it.
  const QString requestUri = outcome.callbackUrl.toString(QUrl::FullyEncoded);
  const QString sessionId = authUri.sessionId;
  co_return co_await auth_.signInWithIdp(requestUri, QString(), sessionId);
}

}  // namespace mirlo::sign_in
