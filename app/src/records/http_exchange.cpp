// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/http_exchange.h"

#include "records/response_text.h"

#include <mirlo/clock.h>

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

namespace mirlo {

QCoro::Task<HttpAnswer> exchange(QNetworkRequest request, QByteArray verb, QByteArray body) {
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkAccessManager client;
  QNetworkReply* reply = client.sendCustomRequest(request, verb, body);
  bool timedOut = false;
  // The reply is the context: once the exchange is over it is gone and the limit with it.
  Clock::instance().callAfter(kRequestTimeout, reply, [reply, &timedOut] {
    if (reply->isFinished()) return;
    timedOut = true;
    reply->abort();
  });
  // Checked as the answer comes in: by its announced length once the headers are in, and by
  // what has arrived (decompressed, if it was compressed) as it grows.
  bool tooLarge = false;
  const auto limit = [reply, &tooLarge] {
    if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() <= kMostAnswerBytes &&
        reply->bytesAvailable() <= kMostAnswerBytes)
      return;
    tooLarge = true;
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, limit);
  QObject::connect(reply, &QNetworkReply::readyRead, reply, limit);
  co_await reply;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (timedOut) throw TransportError("no answer within 30 s");
  if (tooLarge) throw TransportError("an answer larger than any list");
  if (!status.isValid()) throw TransportError(reply->errorString().toStdString());
  HttpAnswer answer;
  answer.status = status.toInt();
  answer.headers = reply->rawHeaderPairs();
  answer.text = responseText(reply->rawHeader("Content-Type"), reply->readAll());
  co_return answer;
}

}  // namespace mirlo
