// SPDX-License-Identifier: GPL-3.0-or-later
// A test double of the record and points services, for the answers the reference services
// never give: a small HTTP/1.1 server on a free port of 127.0.0.1 that answers each path with
// what the test set (or stays silent), and keeps every request as it arrived.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtNetwork/QTcpServer>

namespace mirlo::test {

using RawHeaders = QList<QPair<QByteArray, QByteArray>>;

class HttpTestDouble : public QObject {
  Q_OBJECT

public:
  struct Answer {
    int status = 200;
    RawHeaders headers;  // Content-Length (unless padded) and Connection: close are added
    QByteArray body;
    bool silent = false;  // read the request, never answer
    // After the body, this many spaces more, written as the client takes them; the answer then
    // has no Content-Length of its own and ends when the connection closes.
    qint64 padding = 0;
  };

  struct Request {
    QByteArray method;
    QByteArray target;  // path and query as sent
    RawHeaders headers;  // in the order sent
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
    // Position of the header in the request, -1 when it is not there.
    qsizetype headerPosition(const QByteArray& name) const;
  };

  HttpTestDouble();

  // Scheme, host and port, without a trailing slash.
  QString baseUrl() const;
  // The answer for requests whose path (query left out) is path; 404 for paths without one.
  void setAnswer(const QByteArray& path, Answer answer);
  // A JSON answer with the given Content-Type.
  static Answer json(const QByteArray& body, const QByteArray& contentType = "application/json", int status = 200);

  QList<Request> requests;
  qint64 paddingSent = 0;  // of every padded answer so far

signals:
  void requestReceived();

private:
  void serve(QTcpSocket* socket);
  void pad(QTcpSocket* socket, qint64 left);

  QTcpServer server_;
  QMap<QByteArray, Answer> answers_;
};

}  // namespace mirlo::test

Q_DECLARE_METATYPE(mirlo::test::HttpTestDouble::Answer)
