// SPDX-License-Identifier: GPL-3.0-or-later
#include "http.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include "raw_connection.h"

namespace mirlo::testing {
namespace {
// Sends one request and blocks in a local event loop until the reply finishes or 20 seconds pass,
// then copies status, headers and body out. Without a response the status attribute is missing and
// converts to 0. httpGet() and httpPost() differ only in what they pass to it, while rawExchange()
// bypasses it and writes its bytes straight to a socket.
HttpReply send(const QUrl& url, const QByteArray& verb, const QByteArray& body, const Headers& headers) {
  QNetworkAccessManager network;
  QNetworkRequest request(url);
  for (const auto& [name, value] : headers)
    request.setRawHeader(name, value);
  QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
  loop.exec();
  HttpReply result;
  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result.contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
  result.retryAfter = reply->rawHeader(QByteArrayLiteral("Retry-After"));
  result.body = reply->readAll();
  delete reply;
  return result;
}
}  // namespace

HttpReply httpGet(const QUrl& url, const Headers& headers) {
  return send(url, QByteArrayLiteral("GET"), {}, headers);
}

HttpReply httpPost(const QUrl& url, const QByteArray& body, const Headers& headers) {
  // Added last, and setRawHeader() replaces an earlier value, so the JSON type wins over a
  // Content-Type from the caller.
  Headers withType = headers;
  withType.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=utf-8")});
  return send(url, QByteArrayLiteral("POST"), body, withType);
}

QByteArray rawExchange(const QUrl& server, const QByteArray& request) {
  RawConnection connection;
  // A failed connection looks the same to the caller as a server that closed without a word: empty
  // bytes.
  if (!connection.open(server))
    return {};
  connection.send(request);
  return connection.readUntilClosed();
}

}  // namespace mirlo::testing
