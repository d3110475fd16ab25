// SPDX-License-Identifier: GPL-3.0-or-later
// Test double: stands in for the record and points services.
#include "http_test_double.h"

#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace mirlo::test {

// Collects HTTP requests from the chunks a socket delivers, keeps them and writes back the answer
// set for their path. The constructor wires the flow: readyRead leads to serve(), and bytesWritten
// calls pad() again until a padded answer is complete. The state of a connection, its received
// bytes and the padding left, lives in dynamic properties of the socket.
QByteArray HttpTestDouble::Request::header(const QByteArray& name) const {
  const qsizetype at = headerPosition(name);
  // An absent header and an empty one look the same here; headerPosition() tells them apart.
  return at < 0 ? QByteArray() : headers[at].second;
}

qsizetype HttpTestDouble::Request::headerPosition(const QByteArray& name) const {
  for (qsizetype i = 0; i < headers.size(); ++i)
    if (headers[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

HttpTestDouble::HttpTestDouble() {
  // Port 0 makes the system pick a free port, which baseUrl() reads back.
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        const QVariant left = socket->property("padding");
        // The property is invalid until pad() first stores it, so plain answers never get in here.
        if (left.isValid() && socket->bytesToWrite() == 0) pad(socket, left.toLongLong());
      });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

QString HttpTestDouble::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void HttpTestDouble::setAnswer(const QByteArray& path, Answer answer) { answers_.insert(path, std::move(answer)); }

HttpTestDouble::Answer HttpTestDouble::json(const QByteArray& body, const QByteArray& contentType, int status) {
  return Answer{status, {{"Content-Type", contentType}}, body, false};
}

void HttpTestDouble::serve(QTcpSocket* socket) {
  // The whole request is kept on the socket until it is complete.
  QByteArray received = socket->property("received").toByteArray() + socket->readAll();
  // Stored before the early returns, so that the next readyRead continues from these bytes.
  socket->setProperty("received", received);
  const qsizetype headEnd = received.indexOf("\r\n\r\n");
  if (headEnd < 0) return;
  Request request;
  const QList<QByteArray> lines = received.left(headEnd).split('\n');
  const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
  request.method = requestLine.value(0);
  request.target = requestLine.value(1);
  qsizetype length = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon < 0) continue;
    request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    if (request.headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
      length = request.headers.last().second.toLongLong();
  }
  // The 4 is the blank line's "\r\n\r\n": with headEnd 100 and length 20, 124 bytes are needed.
  // Without a Content-Length the request ends with its head.
  if (received.size() < headEnd + 4 + length) return;
  request.body = received.mid(headEnd + 4, length);
  socket->setProperty("received", QByteArray());
  requests.append(request);

  const QByteArray path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                            : request.target.indexOf('?'));
  const Answer answer = answers_.value(path, json(R"({"error":"no such resource"})", "application/json", 404));
  // The request is already in requests, and the answer already copied: a setAnswer() from a
  // handler affects later requests only.
  emit requestReceived();
  if (answer.silent) return;
  QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Test\r\n";
  for (const auto& [name, value] : answer.headers) reply += name + ": " + value + "\r\n";
  // A padded answer gives no length, so the client reads until the connection closes.
  if (answer.padding == 0) reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
  socket->write(reply + "Connection: close\r\n\r\n" + answer.body);
  pad(socket, answer.padding);
}

void HttpTestDouble::pad(QTcpSocket* socket, qint64 left) {
  if (left == 0) {
    // Qt closes the socket only after the pending bytes are written.
    socket->disconnectFromHost();
    return;
  }
  // A chunk at a time, the next once this one has gone out: the padding is never held whole.
  const qint64 chunk = std::min<qint64>(left, 1 << 20);
  socket->write(QByteArray(chunk, ' '));
  paddingSent += chunk;
  // The last chunk stores 0, and the next bytesWritten then closes the connection: 2.5 MiB goes
  // out as 1, 1 and 0.5 MiB, followed by the closing call.
  socket->setProperty("padding", left - chunk);
}

}  // namespace mirlo::test
