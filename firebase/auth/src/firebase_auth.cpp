// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/firebase/firebase_auth.h"

#include "identity_toolkit_client.h"
#include "mirlo/clock.h"
#include "mirlo/firebase/firebase_exception.h"
#include "user_persistence.h"

#include <QtCore/QJsonArray>

#include <optional>

namespace mirlo::firebase {
namespace {

// Answers to a refresh after which the kept refresh token can never work again.
bool endsTheSignIn(const QString& code) {
  return code == QLatin1String("INVALID_REFRESH_TOKEN") || code == QLatin1String("USER_DISABLED") ||
         code == QLatin1String("USER_NOT_FOUND") || code == QLatin1String("TOKEN_EXPIRED");
}

FirebaseException invalidResponse() {
  return FirebaseException(QString::fromLatin1(errors::kInvalidResponse),
                           QStringLiteral("The identity platform's answer was incomplete."));
}

// expiresIn comes as decimal text ("3600"); accept a number too.
qint64 secondsOf(const QJsonValue& value) {
  // Text that is no whole number gives 0, and so does a missing field; the callers treat a
  // lifetime of 0 or less as an incomplete answer.
  return value.isString() ? value.toString().toLongLong() : value.toInteger();
}

}  // namespace

// The entry name joins API key and app name, so two apps with the same key but different names
// keep separate users: key K with the default name gives "authUser:K:[DEFAULT]".
FirebaseAuth::FirebaseAuth(const FirebaseApp& app, AuthEndpoints endpoints,
                           AuthPersistence persistence)
    : client_(std::make_unique<IdentityToolkitClient>(app.options().apiKey, std::move(endpoints))),
      persistence_(std::make_unique<UserPersistence>(
          persistence, QStringLiteral("authUser:%1:%2").arg(app.options().apiKey, app.name()))) {}

FirebaseAuth::~FirebaseAuth() = default;

QCoro::Task<std::unique_ptr<FirebaseAuth>> FirebaseAuth::create(const FirebaseApp& app,
                                                                AuthEndpoints endpoints,
                                                                AuthPersistence persistence) {
  std::unique_ptr<FirebaseAuth> auth(
      new FirebaseAuth(app, std::move(endpoints), std::move(persistence)));
  if (auto kept = co_await auth->persistence_->load()) {
    // Set directly, without currentUserChanged: no caller holds the client yet, so nobody could be
    // connected. The restored user has a refresh token but no ID token.
    auth->currentUser_ = new User(std::move(kept->profile), std::move(kept->refreshToken), auth.get());
  }
  co_return auth;
}

void FirebaseAuth::setCurrentUser(User* user) {
  if (user == currentUser_) return;
  // The pointer is swapped before the signal, so handlers already see the new user. The old one is
  // deleted later, not here, because code further up the stack may still be using it.
  User* previous = std::exchange(currentUser_, user);
  if (previous) previous->deleteLater();
  emit currentUserChanged();
}

QCoro::Task<> FirebaseAuth::persistCurrentUser() {
  // One writer at a time; a change made meanwhile is written by the running loop, so the kept
  // state always ends as the latest one.
  if (persisting_) {
    // This caller finishes at once, before its change is stored. Example: a sign-out during a
    // running save sets the flag, and the loop then goes round again, finds no user and clears the
    // entry.
    persistAgain_ = true;
    co_return;
  }
  QPointer<FirebaseAuth> self(this);
  persisting_ = true;
  do {
    // Reset before the write, not after it: a change that arrives while the write is suspended
    // sets the flag again and must survive until the loop condition reads it.
    persistAgain_ = false;
    if (currentUser_) {
      co_await persistence_->save(currentUser_->profile(), currentUser_->refreshToken_);
    } else {
      co_await persistence_->clear();
    }
    // The client may have been destroyed during the write, so this test has to come before the
    // loop condition reads a member.
    if (!self) co_return;
  } while (persistAgain_);
  persisting_ = false;
}

QCoro::Task<QString> FirebaseAuth::idTokenFor(User* user, bool forceRefresh) {
  // A copy: QCoro's return_value would move out of a named member.
  if (!forceRefresh && user->hasFreshIdToken(Clock::instance().now())) co_return QString(user->idToken_);

  // Both objects can go away while the request runs, through a sign-out, another sign-in or the
  // client's destruction; the guarded pointers show that afterwards.
  QPointer<FirebaseAuth> self(this);
  QPointer<User> target(user);
  // C++ allows no co_await inside a catch handler, so the error is carried out of it and the
  // sign-out happens below.
  std::optional<FirebaseException> failure;
  QJsonObject answer;
  try {
    answer = co_await client_->refreshIdToken(user->refreshToken_);
  } catch (const FirebaseException& error) {
    failure = error;
  }
  // self comes first because currentUser_ is a member. target needs its own test: after a sign-out
  // and deletion both it and currentUser_ are null and would compare equal.
  const bool stillCurrent = self && target && target == currentUser_;
  if (failure) {
    // A late refusal for a user who has been replaced must not sign out the successor; it is just
    // passed on to the caller.
    if (stillCurrent && endsTheSignIn(failure->code())) co_await signOut();
    throw *failure;
  }
  if (!stillCurrent) {
    throw FirebaseException(QString::fromLatin1(errors::kUserSignedOut),
                            QStringLiteral("The user signed out while the ID token was renewed."));
  }

  const QString idToken = answer.value(QLatin1String("id_token")).toString();
  const qint64 lifetime = secondsOf(answer.value(QLatin1String("expires_in")));
  // Checked before anything is written, so an incomplete answer leaves the user's present tokens
  // as they were.
  if (idToken.isEmpty() || lifetime <= 0) throw invalidResponse();
  user->idToken_ = idToken;
  // Counted from the arrival of the answer: "3600" received at 10:00:00 gives 11:00:00.
  user->idTokenExpiresAt_ = Clock::instance().now().addSecs(lifetime);
  const QString refreshToken = answer.value(QLatin1String("refresh_token")).toString();
  // An absent or unchanged refresh token keeps the held one and saves a write to the store; a new
  // one must be kept for the next run.
  if (!refreshToken.isEmpty() && refreshToken != user->refreshToken_) {
    user->refreshToken_ = refreshToken;
    co_await persistCurrentUser();
  }
  // Returns the local string, since user may be gone once the write has suspended.
  co_return idToken;
}

QCoro::Task<UserCredential> FirebaseAuth::completeSignIn(QJsonObject answer) {
  if (answer.value(QLatin1String("needConfirmation")).toBool()) {
    throw FirebaseException(
        QString::fromLatin1(errors::kNeedConfirmation),
        QStringLiteral("An account with the same email address already exists under another "
                       "sign-in provider."));
  }
  const QString idToken = answer.value(QLatin1String("idToken")).toString();
  const QString refreshToken = answer.value(QLatin1String("refreshToken")).toString();
  const qint64 lifetime = secondsOf(answer.value(QLatin1String("expiresIn")));
  User::Profile profile{answer.value(QLatin1String("localId")).toString(),
                        answer.value(QLatin1String("email")).toString(),
                        answer.value(QLatin1String("displayName")).toString(),
                        answer.value(QLatin1String("providerId")).toString()};
  // Email, display name and provider may be empty. Throwing here, before setCurrentUser, leaves an
  // earlier user signed in.
  if (idToken.isEmpty() || refreshToken.isEmpty() || profile.uid.isEmpty() || lifetime <= 0) {
    throw invalidResponse();
  }

  auto* user = new User(std::move(profile), refreshToken, this);
  // Token and expiry are filled in before setCurrentUser emits its signal, so a handler that asks
  // for the ID token finds it.
  user->idToken_ = idToken;
  user->idTokenExpiresAt_ = Clock::instance().now().addSecs(lifetime);
  setCurrentUser(user);

  QPointer<User> signedIn(user);
  // The provider is copied before the await, after which user may be deleted. In that case the
  // returned credential's user is null.
  UserCredential credential{nullptr, user->providerId(),
                            answer.value(QLatin1String("isNewUser")).toBool()};
  co_await persistCurrentUser();
  credential.user = signedIn.data();
  co_return credential;
}

QCoro::Task<UserCredential> FirebaseAuth::signInWithIdp(QString requestUri, QString postBody,
                                                        QString sessionId) {
  // After a createAuthUri round the provider's answer is in requestUri alone (with sessionId).
  QJsonObject body{{QStringLiteral("requestUri"), requestUri},
                   {QStringLiteral("returnSecureToken"), true}};
  if (!postBody.isEmpty()) body.insert(QStringLiteral("postBody"), postBody);
  if (!sessionId.isEmpty()) body.insert(QStringLiteral("sessionId"), sessionId);
  QPointer<FirebaseAuth> self(this);
  QJsonObject answer = co_await client_->accounts(QStringLiteral("signInWithIdp"), body);
  // completeSignIn works on members, so it must not start once the client is gone.
  if (!self) throw invalidResponse();
  co_return co_await completeSignIn(std::move(answer));
}

QCoro::Task<UserCredential> FirebaseAuth::signInWithCredential(AuthCredential credential) {
  // The provider's tokens travel as the URL-encoded answer a browser sign-in would have given;
  // empty ones are left out and the platform decides whether what is left is enough.
  QByteArray postBody;
  const auto add = [&postBody](const char* name, const QString& value) {
    if (value.isEmpty()) return;
    if (!postBody.isEmpty()) postBody += '&';
    // Encoding keeps '&', '=' and '+' inside a token from being read as separators or spaces. ID
    // token "a+b", no access token and provider "google.com" give
    // "id_token=a%2Bb&providerId=google.com".
    postBody += QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
  };
  add("id_token", credential.idToken);
  add("access_token", credential.accessToken);
  add("providerId", credential.providerId);
  co_return co_await signInWithIdp(QStringLiteral("http://localhost"), QString::fromLatin1(postBody));
}

QCoro::Task<AuthUri> FirebaseAuth::createAuthUri(QString providerId, QString continueUri,
                                                 QStringList scopes,
                                                 QMap<QString, QString> customParameters) {
  QJsonObject body{{QStringLiteral("providerId"), providerId},
                   {QStringLiteral("continueUri"), continueUri}};
  // Several scopes travel as one string: "email" and "profile" become "email,profile".
  if (!scopes.isEmpty()) body.insert(QStringLiteral("oauthScope"), scopes.join(QLatin1Char(',')));
  if (!customParameters.isEmpty()) {
    QJsonObject parameters;
    for (auto it = customParameters.cbegin(); it != customParameters.cend(); ++it) {
      parameters.insert(it.key(), it.value());
    }
    body.insert(QStringLiteral("customParameter"), parameters);
  }
  const QJsonObject answer = co_await client_->accounts(QStringLiteral("createAuthUri"), body);
  // The requested provider stands in when the answer names none. A missing session ID is passed on
  // as an empty string.
  AuthUri result{QUrl(answer.value(QLatin1String("authUri")).toString()),
                 answer.value(QLatin1String("sessionId")).toString(),
                 answer.value(QLatin1String("providerId")).toString(providerId)};
  if (!result.authUri.isValid() || result.authUri.isEmpty()) throw invalidResponse();
  co_return result;
}

QCoro::Task<> FirebaseAuth::signOut() {
  // Must come first: persistCurrentUser chooses between saving and clearing by currentUser_, and
  // would otherwise store the user again.
  setCurrentUser(nullptr);
  co_await persistCurrentUser();
}

}  // namespace mirlo::firebase
