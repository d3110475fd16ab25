// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop Google sign-in client: OAuth 2.0 for installed applications (authorization code,
// PKCE S256, loopback redirect on 127.0.0.1, the system browser), with its tokens kept per
// client ID in the keychain.
#pragma once

#include "mirlo/sign_in/browser_presenter.h"
#include "mirlo/sign_in/google_token_storage.h"
#include "mirlo/sign_in/google_tokens.h"

#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace mirlo::sign_in {

// Google's endpoints and the installed application's client secret (which Google issues to
// desktop clients but which is not confidential; empty when there is none).
struct GoogleOAuthEndpoints {
  QUrl authorizationEndpoint;
  QUrl tokenEndpoint;
  QString clientSecret;

  // The values the application was built with.
  static GoogleOAuthEndpoints fromBuildConfig();
};

struct GoogleSignInAuthentication {
  QString accessToken;
  QString idToken;
};

class GoogleSignInAccount {
public:
  explicit GoogleSignInAccount(GoogleTokenData tokens) : tokens_(std::move(tokens)) {}

  const QString& id() const { return tokens_.profile.id; }
  const QString& email() const { return tokens_.profile.email; }
  const QString& displayName() const { return tokens_.profile.displayName; }
  const QString& photoUrl() const { return tokens_.profile.photoUrl; }
  GoogleSignInAuthentication authentication() const {
    return {tokens_.accessToken, tokens_.idToken};
  }

private:
  GoogleTokenData tokens_;
};

struct GoogleSignInResult {
  std::optional<GoogleSignInAccount> account;
  QString error;  // the failure's text when there is no account; never contains a token
};

class GoogleSignInClient {
public:
  // Scopes asked for when the caller adds none: what signing in to Firebase needs.
  static QStringList defaultScopes();
  // How long the browser may take to come back.
  static constexpr std::chrono::seconds kBrowserTimeout{60};

  GoogleSignInClient(QString clientId, std::shared_ptr<GoogleTokenStorage> storage,
                     BrowserPresenter browserPresenter, GoogleOAuthEndpoints endpoints);
  ~GoogleSignInClient();

  const QString& clientId() const { return clientId_; }

  // Answers at once with the stored account while its tokens are unexpired and cover the
  // scopes; otherwise signs in through the browser. Never throws.
  QCoro::Task<GoogleSignInResult> signIn(QStringList extraScopes = {});
  // Forgets every token of this client ID. Returns an error text, or nothing on success.
  QCoro::Task<std::optional<QString>> signOut();

private:
  QCoro::Task<GoogleSignInResult> signInWithBrowser(QStringList scopes);

  QString clientId_;
  std::shared_ptr<GoogleTokenStorage> storage_;
  BrowserPresenter browserPresenter_;
  GoogleOAuthEndpoints endpoints_;
  std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace mirlo::sign_in
