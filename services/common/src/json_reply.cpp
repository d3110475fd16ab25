#include "mirlo/service/json_reply.h"

#include <QtCore/QJsonDocument>

namespace mirlo::service {

QHttpServerResponse jsonReply(const QJsonObject& body, Status status) {
  return QHttpServerResponse(QByteArray(kJsonContentType),
                             QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

QHttpServerResponse errorReply(Status status, const QString& message) {
  return jsonReply(QJsonObject{{QStringLiteral("error"), message}}, status);
}

QHttpServerResponse methodNotAllowed(const char* allowed) {
  auto reply = errorReply(Status::MethodNotAllowed,
                          QStringLiteral("method not allowed; use %1").arg(QLatin1String(allowed)));
  reply.setHeader(QByteArrayLiteral("Allow"), QByteArray(allowed));
  return reply;
}

}  // namespace mirlo::service
