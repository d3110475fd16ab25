#include "http.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpSocket>

namespace mirlo::testing {
namespace {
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
  result.body = reply->readAll();
  delete reply;
  return result;
}
}  // namespace

HttpReply httpGet(const QUrl& url, const Headers& headers) {
  return send(url, QByteArrayLiteral("GET"), {}, headers);
}

HttpReply httpPost(const QUrl& url, const QByteArray& body, const Headers& headers) {
  Headers withType = headers;
  withType.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=utf-8")});
  return send(url, QByteArrayLiteral("POST"), body, withType);
}

QByteArray rawExchange(const QUrl& server, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(server.host(), static_cast<quint16>(server.port()));
  if (!socket.waitForConnected(10'000))
    return {};
  socket.write(request);
  QByteArray answer;
  QDeadlineTimer deadline(10'000);
  while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
    socket.waitForReadyRead(100);
    answer += socket.readAll();
  }
  return answer + socket.readAll();
}

}  // namespace mirlo::testing
