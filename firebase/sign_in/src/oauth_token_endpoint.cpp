// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/oauth_token_endpoint.h"

#include <QtCore/QJsonDocument>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace mirlo::sign_in {
namespace {
// A token endpoint answers in well under a second; past this the network is what is wrong.
constexpr std::chrono::seconds kTransferTimeout{30};

// The server's own words about a refusal, without anything it echoed back.
QString describeRefusal(const QJsonObject& body) {
  QString text = body.value("error").toString();
  // A missing or non-string member reads as an empty string, so a body with neither field gives an
  // empty result, which exchangeCode replaces with its own words.
  const QString description = body.value("error_description").toString();
  // At most 200 characters of the description are kept. For example, the error invalid_request
  // with the description "Missing parameter." becomes "invalid_request (Missing parameter.)".
  if (!description.isEmpty()) text += QStringLiteral(" (") + description.left(200) + u')';
  return text;
}
}  // namespace

// Names and values are both percent-encoded, so an '&' or '=' inside a value cannot split or add a
// field: code with the value "4/a b" becomes code=4%2Fa%20b. An empty list gives an empty body.
QByteArray formEncode(const QList<std::pair<QString, QString>>& fields) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return body;
}

// Reports failures as text in the TokenResponse, beside an empty body; success carries the body
// and an empty text. The address and the exchange are copied into the coroutine frame, but network
// is held by reference and must outlive the task.
QCoro::Task<TokenResponse> exchangeCode(QNetworkAccessManager& network, QUrl tokenEndpoint,
                                        CodeExchange exchange) {
  QList<std::pair<QString, QString>> fields{
      {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
      {QStringLiteral("code"), exchange.code},
      {QStringLiteral("redirect_uri"), exchange.redirectUri.toString(QUrl::FullyEncoded)},
      {QStringLiteral("client_id"), exchange.clientId},
      {QStringLiteral("code_verifier"), exchange.codeVerifier},
  };
  // A client without a secret leaves the field out altogether instead of sending it empty.
  if (!exchange.clientSecret.isEmpty()) {
    fields.append({QStringLiteral("client_secret"), exchange.clientSecret});
  }
  QNetworkRequest request(tokenEndpoint);
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/x-www-form-urlencoded"));
  request.setRawHeader("Accept", "application/json");
  // Qt takes milliseconds here, so 30 s is passed as 30000. It limits how long the transfer may go
  // without moving any bytes, not its total length.
  request.setTransferTimeout(std::chrono::milliseconds(kTransferTimeout).count());
  // The code and the tokens must not be sent on to wherever a redirect points.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);

  // The frame owns the reply, so each co_return below frees it.
  std::unique_ptr<QNetworkReply> reply(network.post(request, formEncode(fields)));
  co_await reply.get();

  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QByteArray bytes = reply->readAll();
  // The attribute is unset when no HTTP answer arrived, and toInt() turns that into 0. This has to
  // come before the parsing, or a network failure would be reported as a malformed answer.
  if (status == 0) {
    co_return TokenResponse{
        {},
        QStringLiteral("Google's token endpoint could not be reached: ") + reply->errorString()};
  }
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
  // Checked before the status, so an HTML error page is described by its HTTP code and content
  // type whatever the code is; its text is not quoted. A JSON array fails here too.
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    co_return TokenResponse{
        {},
        QStringLiteral("Google's token endpoint gave an unexpected answer "
                       "(HTTP %1, %2).")
            .arg(status)
            .arg(contentType.isEmpty() ? QStringLiteral("no content type") : contentType.left(80))};
  }
  const QJsonObject body = document.object();
  // Anything but exactly 200 is a refusal, including a redirect with a JSON body, since redirects
  // are not followed. The server's text goes in with the last arg(), so a "%1" inside it is not
  // replaced.
  if (status != 200) {
    const QString refusal = describeRefusal(body);
    co_return TokenResponse{
        {},
        QStringLiteral("Google refused the sign-in code (HTTP %1): %2")
            .arg(status)
            .arg(refusal.isEmpty() ? QStringLiteral("no reason given") : refusal)};
  }
  // The members are not checked here: the caller has to find out whether the object holds usable
  // tokens.
  co_return TokenResponse{body, {}};
}

}  // namespace mirlo::sign_in
