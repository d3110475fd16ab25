// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/service/json_reply.h"

#include <QtCore/QJsonDocument>

namespace mirlo::service {
namespace {
// Builds JSON answers in two forms: response objects for route handlers, and raw HTTP/1.1 bytes to
// be written straight to a socket. Errors in both forms share the same body, an object with the
// message under "error".
QJsonObject error(const QString& message) { return QJsonObject{{QStringLiteral("error"), message}}; }
}  // namespace

QHttpServerResponse jsonReply(const QJsonObject& body, Status status) {
  return QHttpServerResponse(QByteArray(kJsonContentType),
                             QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

QHttpServerResponse errorReply(Status status, const QString& message) { return jsonReply(error(message), status); }

QHttpServerResponse methodNotAllowed(const char* allowed) {
  auto reply = errorReply(Status::MethodNotAllowed,
                          QStringLiteral("method not allowed; use %1").arg(QLatin1String(allowed)));
  // HTTP expects a 405 answer to list the permitted methods in Allow; the same argument feeds the
  // message, so the two agree.
  reply.setHeader(QByteArrayLiteral("Allow"), QByteArray(allowed));
  return reply;
}

QByteArray closingErrorAnswer(int status, const QByteArray& reason, const QString& message) {
  // Serialised before the header is put together, because Content-Length must count the UTF-8
  // bytes of the body, not its characters.
  const QByteArray body = QJsonDocument(error(message)).toJson(QJsonDocument::Compact);
  return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + kJsonContentType +
         "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace mirlo::service
