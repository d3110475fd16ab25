// SPDX-License-Identifier: GPL-3.0-or-later
// Plain HTTP exchanges with a service under test, waited for in place.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QUrl>

#include <utility>

namespace mirlo::testing {

struct HttpReply {
  int status = 0;  // 0 when no answer came
  QByteArray contentType;
  QByteArray retryAfter;  // empty when not sent
  QByteArray body;
  QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// Through QNetworkAccessManager (as the application talks); runs the event loop meanwhile.
HttpReply httpGet(const QUrl& url, const Headers& headers = {});
HttpReply httpPost(const QUrl& url, const QByteArray& body, const Headers& headers = {});

// Writes request bytes as they are on a fresh connection and returns what comes back until
// the server closes it (or 10 s pass). For requests no well-behaved client would send.
QByteArray rawExchange(const QUrl& server, const QByteArray& request);

}  // namespace mirlo::testing
