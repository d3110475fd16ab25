// SPDX-License-Identifier: GPL-3.0-or-later
// The two REST services of the identity platform, as plain request/answer calls. Every
// failure comes out as a FirebaseException whose text never repeats the server's details:
// those can quote the credentials that were sent.
#pragma once

#include "mirlo/firebase/firebase_auth.h"

#include <QtCore/QJsonObject>
#include <QtNetwork/QNetworkAccessManager>

#include <chrono>

namespace mirlo::firebase {

class IdentityToolkitClient {
public:
  // A request that has not finished by then fails as a network failure.
  static constexpr std::chrono::seconds kRequestTimeout{30};

  IdentityToolkitClient(QString apiKey, AuthEndpoints endpoints);

  // POST <identity toolkit>/accounts:<method> with a JSON body.
  QCoro::Task<QJsonObject> accounts(QString method, QJsonObject body);
  // POST <secure token>/token: a refresh-token grant.
  QCoro::Task<QJsonObject> refreshIdToken(QString refreshToken);

private:
  QCoro::Task<QJsonObject> post(QUrl url, QByteArray contentType, QByteArray body);
  QUrl withKey(QUrl base, const QString& path) const;

  QString apiKey_;
  AuthEndpoints endpoints_;
  QNetworkAccessManager network_;
};

// The platform's error code in an error answer ("USER_DISABLED" out of
// {"error": {"message": "USER_DISABLED : ..."}}).
QString errorCodeOf(const QByteArray& answer, int httpStatus);

}  // namespace mirlo::firebase
