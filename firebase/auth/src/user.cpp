// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/firebase/user.h"

#include "mirlo/firebase/firebase_auth.h"
#include "mirlo/firebase/firebase_exception.h"

namespace mirlo::firebase {
namespace {
// A token this close to its expiry is refreshed first, so that it is still valid when the
// server that receives it checks it.
constexpr qint64 kExpiryMarginSeconds = 30;
}  // namespace

User::User(Profile profile, QString refreshToken, FirebaseAuth* auth)
    : QObject(auth), profile_(std::move(profile)), refreshToken_(std::move(refreshToken)), auth_(auth) {}

bool User::hasFreshIdToken(const QDateTime& now) const {
  return !idToken_.isEmpty() && now < idTokenExpiresAt_.addSecs(-kExpiryMarginSeconds);
}

QCoro::Task<QString> User::getIdToken(bool forceRefresh) {
  if (!auth_) {
    throw FirebaseException(QString::fromLatin1(errors::kUserSignedOut),
                            QStringLiteral("The user is no longer signed in."));
  }
  co_return co_await auth_->idTokenFor(this, forceRefresh);
}

QCoro::Task<IdTokenResult> User::getIdTokenResult(bool forceRefresh) {
  const QString token = co_await getIdToken(forceRefresh);
  std::optional<IdTokenResult> result = IdTokenResult::fromToken(token);
  if (!result) {
    throw FirebaseException(QString::fromLatin1(errors::kInvalidResponse),
                            QStringLiteral("The ID token could not be read."));
  }
  co_return std::move(*result);
}

}  // namespace mirlo::firebase
