// SPDX-License-Identifier: GPL-3.0-or-later
#include "identity_toolkit_client.h"

#include "mirlo/clock.h"
#include "mirlo/firebase/firebase_exception.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace mirlo::firebase {
namespace {

// Sends POST requests to two REST services and hands back the JSON object of the answer. accounts
// and refreshIdToken prepare the body, withKey builds the address with the API key, and post runs
// the request and judges the answer. An answer outside 2xx goes through errorCodeOf, which picks a
// short code, and then describe, which pairs it with a fixed text.
QString describe(const QString& code) {
  static const QHash<QString, QString> texts = {
      {QStringLiteral("INVALID_REFRESH_TOKEN"),
       QStringLiteral("The sign-in is no longer valid; please sign in again.")},
      {QStringLiteral("TOKEN_EXPIRED"),
       QStringLiteral("The sign-in has expired; please sign in again.")},
      {QStringLiteral("USER_DISABLED"), QStringLiteral("The user account has been disabled.")},
      {QStringLiteral("USER_NOT_FOUND"), QStringLiteral("The user account does not exist.")},
      {QStringLiteral("INVALID_IDP_RESPONSE"),
       QStringLiteral("The identity provider's answer was refused.")},
      {QStringLiteral("INVALID_CREDENTIAL_OR_PROVIDER_ID"),
       QStringLiteral("The credential or the provider is not valid.")},
      {QStringLiteral("OPERATION_NOT_ALLOWED"),
       QStringLiteral("This sign-in provider is not enabled for the project.")},
      {QStringLiteral("INVALID_API_KEY"), QStringLiteral("The API key is not valid.")},
      {QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED"),
       QStringLiteral("This provider account is already linked to another user.")},
  };
  // A code without an entry, such as "HTTP_307", gets this general text, while the exception still
  // carries the code itself.
  return texts.value(code, QStringLiteral("The identity platform refused the request."));
}

}  // namespace

QString errorCodeOf(const QByteArray& answer, int httpStatus) {
  // Lower-case letters fail this form, so prose such as "Invalid" is not mistaken for a code.
  static const QRegularExpression codeForm(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
  // Each step gives an empty value when the answer is not JSON or lacks the field, so the function
  // then falls through to HTTP_<status>.
  const QJsonObject error = QJsonDocument::fromJson(answer).object().value(QLatin1String("error")).toObject();
  // The message is the code, sometimes followed by " : details".
  const QString message = error.value(QLatin1String("message")).toString();
  // Cuts at the first colon, then at the first space: "USER_DISABLED : details" becomes
  // "USER_DISABLED ", then "USER_DISABLED".
  const QString code = message.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(' '), 0, 0).trimmed();
  if (codeForm.match(code).hasMatch()) return code;
  const QString status = error.value(QLatin1String("status")).toString();
  if (codeForm.match(status).hasMatch()) return status;
  return QStringLiteral("HTTP_%1").arg(httpStatus);
}

IdentityToolkitClient::IdentityToolkitClient(QString apiKey, AuthEndpoints endpoints)
    : apiKey_(std::move(apiKey)), endpoints_(std::move(endpoints)) {}

QUrl IdentityToolkitClient::withKey(QUrl base, const QString& path) const {
  QString basePath = base.path();
  // Bases "/v1" and "/v1/" must both give "/v1/token", without a double slash.
  if (basePath.endsWith(QLatin1Char('/'))) basePath.chop(1);
  base.setPath(basePath + QLatin1Char('/') + path);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("key"), apiKey_);
  base.setQuery(query);
  return base;
}

QCoro::Task<QJsonObject> IdentityToolkitClient::accounts(QString method, QJsonObject body) {
  co_return co_await post(withKey(endpoints_.identityToolkit, QStringLiteral("accounts:") + method),
                          "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QCoro::Task<QJsonObject> IdentityToolkitClient::refreshIdToken(QString refreshToken) {
  // Without the encoding, a "+" or "&" in the token would change its meaning in the form.
  const QByteArray form =
      "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
  co_return co_await post(withKey(endpoints_.secureToken, QStringLiteral("token")),
                          "application/x-www-form-urlencoded", form);
}

QCoro::Task<QJsonObject> IdentityToolkitClient::post(QUrl url, QByteArray contentType,
                                                     QByteArray body) {
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  // A 307 or 308 would send the body (a refresh token, a callback address with its code) on to
  // wherever it points: a redirect is an answer like any other status outside 2xx.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  // The wait can resume from inside a signal of the reply, where deleting it at once would destroy
  // the sender; deleteLater also covers the throwing exits.
  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
      network_.post(request, body), [](QNetworkReply* r) { r->deleteLater(); });
  QNetworkReply* raw = reply.get();
  // Aborting makes the reply finish, which ends the wait below.
  Clock::instance().callAfter(kRequestTimeout, raw, [raw] { raw->abort(); });
  co_await qCoro(raw).waitForFinished();

  const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QByteArray answer = raw->readAll();
  // No status means that no HTTP answer came. The status is tested rather than the reply's error,
  // because a 4xx answer sets that error too.
  if (!status.isValid()) {
    throw FirebaseException(QString::fromLatin1(errors::kNetworkRequestFailed),
                            QStringLiteral("The identity platform could not be reached."));
  }
  if (status.toInt() < 200 || status.toInt() >= 300) {
    const QString code = errorCodeOf(answer, status.toInt());
    throw FirebaseException(code, describe(code));
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
  // A 2xx answer holding an array or plain text is refused as well, since callers expect an
  // object.
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    throw FirebaseException(QString::fromLatin1(errors::kInvalidResponse),
                            QStringLiteral("The identity platform's answer could not be read."));
  }
  co_return document.object();
}

}  // namespace mirlo::firebase
