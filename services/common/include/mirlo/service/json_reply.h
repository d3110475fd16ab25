// SPDX-License-Identifier: GPL-3.0-or-later
// Every answer of both services is JSON labelled UTF-8, so that clients which read the
// charset parameter decode non-ASCII text correctly.
#pragma once

#include <QtCore/QJsonObject>
#include <QtHttpServer/QHttpServerResponse>

namespace mirlo::service {

using Status = QHttpServerResponse::StatusCode;

inline constexpr char kJsonContentType[] = "application/json; charset=utf-8";

QHttpServerResponse jsonReply(const QJsonObject& body, Status status = Status::Ok);

// {"error": message} with the given status.
QHttpServerResponse errorReply(Status status, const QString& message);

// 405 naming the one method the path accepts.
QHttpServerResponse methodNotAllowed(const char* allowed);

// A whole HTTP/1.1 answer {"error": message} that announces the connection's end: for
// refusals made before the HTTP server has seen a request.
QByteArray closingErrorAnswer(int status, const QByteArray& reason, const QString& message);

}  // namespace mirlo::service
