// SPDX-License-Identifier: GPL-3.0-or-later
// The token endpoint of an OAuth 2.0 server: exchanges an authorization code for tokens.
#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace mirlo::sign_in {

struct CodeExchange {
  QString code;
  QString codeVerifier;
  QUrl redirectUri;
  QString clientId;
  QString clientSecret;  // sent (client_secret_post) only when not empty
};

struct TokenResponse {
  QJsonObject body;  // the server's answer when it granted the tokens
  QString error;     // why not, when it did not; never contains a token or a code
  bool ok() const { return error.isEmpty(); }
};

QCoro::Task<TokenResponse> exchangeCode(QNetworkAccessManager& network, QUrl tokenEndpoint,
                                        CodeExchange exchange);

// application/x-www-form-urlencoded: every value percent-encoded, so "+" and "&" stay literal.
QByteArray formEncode(const QList<std::pair<QString, QString>>& fields);

}  // namespace mirlo::sign_in
