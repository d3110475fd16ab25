// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/google_sign_in_client.h"

#include "mirlo/sign_in/loopback_listener.h"
#include "mirlo/sign_in/oauth_token_endpoint.h"
#include "mirlo/sign_in/pkce.h"

#include <mirlo/build_config.h>
#include <mirlo/clock.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>

namespace mirlo::sign_in {
namespace {
// Stored tokens this close to their expiry are not handed out: the caller still has to use them.
constexpr std::chrono::seconds kExpiryMargin{60};

// Google answers the short scope names with their full addresses; compare in one form.
QString canonicalScope(const QString& scope) {
  if (scope == QLatin1String("email")) {
    return QStringLiteral("https://www.googleapis.com/auth/userinfo.email");
  }
  if (scope == QLatin1String("profile")) {
    return QStringLiteral("https://www.googleapis.com/auth/userinfo.profile");
  }
  return scope;
}

// True when every wanted scope was granted; order and additional grants do not matter. Both sides
// are put in canonical form first, so a granted ".../auth/userinfo.email" covers a wanted "email",
// while a scope without a short form must match literally.
bool covers(const QStringList& granted, const QStringList& wanted) {
  QStringList grantedCanonical;
  for (const QString& scope : granted) grantedCanonical.append(canonicalScope(scope));
  return std::all_of(wanted.begin(), wanted.end(), [&](const QString& scope) {
    return grantedCanonical.contains(canonicalScope(scope));
  });
}

// The ID token came straight from the token endpoint over the connection this process opened,
// so its claims are read without checking the signature (OpenID Connect Core 3.1.3.7); the
// audience is still checked, so that a token meant for another client is never accepted.
std::optional<QJsonObject> idTokenClaims(const QString& idToken, const QString& clientId) {
  // A signed JWT is header.payload.signature; only the middle part is read here.
  const QStringList parts = idToken.split(u'.');
  if (parts.size() != 3) return std::nullopt;
  // Aborting on errors matters: the lenient default skips invalid characters and would pass on a
  // damaged payload.
  const auto payload = QByteArray::fromBase64Encoding(
      parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!payload) return std::nullopt;
  // A payload that is not a JSON object becomes an empty object here, which the subject check
  // below then rejects.
  const QJsonObject claims = QJsonDocument::fromJson(*payload).object();
  const QJsonValue audience = claims.value("aud");
  // The audience may be one string or an array of them; a missing one reads as an empty string.
  const bool forUs =
      audience.isArray() ? audience.toArray().contains(clientId) : audience.toString() == clientId;
  // The subject becomes the profile's id, so a token without one is as unusable as one for another
  // client.
  if (!forUs || claims.value("sub").toString().isEmpty()) return std::nullopt;
  return claims;
}
}  // namespace

GoogleOAuthEndpoints GoogleOAuthEndpoints::fromBuildConfig() {
  return {QUrl(QString::fromUtf8(config::GOOGLE_AUTH_URL)),
          QUrl(QString::fromUtf8(config::GOOGLE_TOKEN_URL)),
          QString::fromUtf8(config::GOOGLE_CLIENT_SECRET)};
}

QStringList GoogleSignInClient::defaultScopes() {
  return {QStringLiteral("openid"), QStringLiteral("email"), QStringLiteral("profile")};
}

GoogleSignInClient::GoogleSignInClient(QString clientId,
                                       std::shared_ptr<GoogleTokenStorage> storage,
                                       BrowserPresenter browserPresenter, GoogleOAuthEndpoints endpoints)
    : clientId_(std::move(clientId)),
      storage_(std::move(storage)),
      browserPresenter_(std::move(browserPresenter)),
      endpoints_(std::move(endpoints)),
      network_(std::make_unique<QNetworkAccessManager>()) {}

GoogleSignInClient::~GoogleSignInClient() = default;

// Answers from the keychain when the stored tokens still serve, otherwise runs the whole browser
// flow. Extra scopes are added to the default ones, and a scope named twice is requested once.
QCoro::Task<GoogleSignInResult> GoogleSignInClient::signIn(QStringList extraScopes) {
  QStringList scopes = defaultScopes();
  for (const QString& scope : extraScopes) {
    if (!scopes.contains(scope)) scopes.append(scope);
  }
  // A keychain that cannot be read holds nothing usable: the browser is asked instead.
  const GoogleTokenStorage::Loaded stored = co_await storage_->load();
  // All conditions must hold, since the caller gets these tokens as they are. With the margin of
  // 60 seconds, at 12:00:00 a set that expires at 12:01:00 is passed over and one that expires at
  // 12:01:01 is reused.
  if (stored.tokens && !stored.tokens->accessToken.isEmpty() && !stored.tokens->idToken.isEmpty() &&
      covers(stored.tokens->scopes, scopes) &&
      Clock::instance().now().addSecs(kExpiryMargin.count()) < stored.tokens->expiry) {
    co_return GoogleSignInResult{GoogleSignInAccount(*stored.tokens), {}};
  }
  co_return co_await signInWithBrowser(std::move(scopes));
}

// One authorization code flow with PKCE: listen, send the browser off, wait for the redirect,
// exchange the code, check and store the tokens. The listener is a local of this coroutine, so
// each early return also closes it.
QCoro::Task<GoogleSignInResult> GoogleSignInClient::signInWithBrowser(QStringList scopes) {
  const Pkce pkce = Pkce::generate();
  const QString state = randomState();
  LoopbackListener listener;
  // Listening comes first because the port, and with it the redirect address, is known only
  // afterwards. The state is set before the browser opens, as the listener refuses every redirect
  // until then.
  if (auto error = listener.listen()) co_return GoogleSignInResult{std::nullopt, *error};
  listener.expectState(state);

  QUrl authorization = endpoints_.authorizationEndpoint;
  // Starts from the endpoint's own query, so parameters already in the configured address are
  // kept.
  QUrlQuery query(authorization);
  query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
  query.addQueryItem(QStringLiteral("client_id"), clientId_);
  query.addQueryItem(QStringLiteral("redirect_uri"), listener.redirectUri().toString());
  query.addQueryItem(QStringLiteral("scope"), scopes.join(u' '));
  query.addQueryItem(QStringLiteral("state"), state);
  // Only the challenge passes through the browser; the verifier stays in this process until the
  // code is exchanged.
  query.addQueryItem(QStringLiteral("code_challenge"), pkce.challenge);
  query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
  authorization.setQuery(query);

  if (!co_await browserPresenter_(authorization)) {
    co_return GoogleSignInResult{
        std::nullopt, QStringLiteral("The browser could not be opened for Google sign-in.")};
  }
  const LoopbackListener::Outcome outcome = co_await listener.waitForRedirect(kBrowserTimeout);
  // Covers both a time-out and a refusal by the server; the listener has already worded the error
  // for either.
  if (outcome.status != LoopbackListener::Outcome::Status::Received) {
    co_return GoogleSignInResult{std::nullopt, outcome.error};
  }

  const QString code = callbackParameter(outcome.callbackUrl, QStringLiteral("code"));
  if (code.isEmpty()) {
    co_return GoogleSignInResult{std::nullopt,
                                 QStringLiteral("Google's answer carried no sign-in code.")};
  }
  // A named argument: GCC 12 mis-copies a braced temporary handed to a coroutine.
  CodeExchange exchange{code, pkce.verifier, listener.redirectUri(), clientId_,
                        endpoints_.clientSecret};
  // The server compares this request with the authorization request: the redirect address must be
  // the same and the verifier must hash to the challenge sent there. The listener is closed by now
  // but still reports its address.
  const TokenResponse response =
      co_await exchangeCode(*network_, endpoints_.tokenEndpoint, std::move(exchange));
  if (!response.ok()) co_return GoogleSignInResult{std::nullopt, response.error};

  GoogleTokenData tokens;
  tokens.accessToken = response.body.value("access_token").toString();
  tokens.idToken = response.body.value("id_token").toString();
  // Checked before anything is stored, so a set without a usable ID token never reaches the
  // keychain.
  const std::optional<QJsonObject> claims = idTokenClaims(tokens.idToken, clientId_);
  if (tokens.accessToken.isEmpty() || !claims) {
    co_return GoogleSignInResult{
        std::nullopt, QStringLiteral("Google's token endpoint answered without usable tokens.")};
  }
  // A lifetime of 3600 received at 12:00:00 gives 13:00:00, and signIn reuses the set until just
  // before 12:59:00. A missing or non-numeric lifetime counts as 0: the tokens are returned now
  // but never reused.
  tokens.expiry = Clock::instance().now().addSecs(response.body.value("expires_in").toInteger(0));
  const QString granted = response.body.value("scope").toString();
  // OAuth lets the server leave the scope out when it granted exactly what was asked. Otherwise
  // the granted list is kept, so that a later signIn compares against what the tokens really
  // allow.
  tokens.scopes = granted.isEmpty() ? scopes : granted.split(u' ', Qt::SkipEmptyParts);
  // Claims other than the subject may be absent and then become empty strings.
  tokens.profile = {claims->value("sub").toString(), claims->value("email").toString(),
                    claims->value("name").toString(), claims->value("picture").toString()};

  // Not kept when the keychain cannot be used: the sign-in stands, the next one asks again.
  const QString refreshToken = response.body.value("refresh_token").toString();
  // The tokens are copied because the result below still needs them. An answer without a refresh
  // token passes an empty string, which makes save remove the one stored before.
  co_await storage_->save(tokens, refreshToken);
  co_return GoogleSignInResult{GoogleSignInAccount(std::move(tokens)), {}};
}

// Only forgets the stored tokens; nothing is revoked at Google.
QCoro::Task<std::optional<QString>> GoogleSignInClient::signOut() {
  co_return co_await storage_->clear();
}

}  // namespace mirlo::sign_in
