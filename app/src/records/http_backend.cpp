// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/http_backend.h"

#include "records/http_exchange.h"
#include "records/seconds_text.h"
#include "session/session.h"

#include <mirlo/debug_log.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

namespace mirlo {
namespace {

// Carries out the backend operations over HTTP. Operations that are handed a token refuse an empty
// one, then go through recordGet or recordPost; getFinaPoint goes through pointsGet. These helpers
// build the request and await exchange, whose TransportError passes through to the caller. Only
// recordPost looks at the status; the two GET helpers return the answer text whatever it was.
QNetworkRequest recordRequest(const QString& address, const QString& idToken, bool utf8Body) {
  QNetworkRequest request{QUrl(address)};
  request.setRawHeader("Content-Type", utf8Body ? "application/json; charset=utf-8" : "application/json");
  request.setRawHeader("firebase-id-token", idToken.toUtf8());
  return request;
}

// Runs inside the coroutines, so MissingToken reaches the caller when the task is awaited, not at
// the call itself.
void requireToken(const QString& idToken) {
  if (idToken.isEmpty()) throw MissingToken();
}

}  // namespace

std::optional<QString> pointsTimeText(double seconds) {
  std::optional<QString> text = secondsText(seconds);
  // A text of "60" becomes "60.0"; one that already has a point stays as it is, and nothing stays
  // nothing.
  if (text && !text->contains(u'.')) *text += QStringLiteral(".0");
  return text;
}

HttpBackend::HttpBackend(QString recordServiceUrl, QString pointsServiceUrl)
    : recordServiceUrl_(std::move(recordServiceUrl)), pointsServiceUrl_(std::move(pointsServiceUrl)) {}

QCoro::Task<QString> HttpBackend::getUserRecords() {
  const std::optional<QString> idToken = co_await Session::instance().idToken(false);
  // Named before the co_await (the README's co_await rule); "null" when nobody is signed in.
  const QString token = idToken.value_or(QStringLiteral("null"));
  co_return co_await recordGet("/user/records/see/", token);
}

QCoro::Task<QString> HttpBackend::newUser(QString idToken) {
  requireToken(idToken);
  co_return co_await recordGet("/user/records/new/", idToken);
}

QCoro::Task<std::optional<QString>> HttpBackend::postUserRecords(QString idToken, QString body) {
  requireToken(idToken);
  QByteArray utf8 = body.toUtf8();
  co_return co_await recordPost("/user/records/add_m/", idToken, std::move(utf8));
}

QCoro::Task<std::optional<QString>> HttpBackend::deleteUserRecord(QString idToken, QString recordId) {
  requireToken(idToken);
  // Built as a JSON object rather than by joining strings, so quotes or backslashes in the id are
  // escaped. An id of abc gives {"request":"abc"}.
  const QJsonObject request{{QStringLiteral("request"), recordId}};
  const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
  co_return co_await recordPost("/user/records/delete/", idToken, body);
}

QCoro::Task<QStringList> HttpBackend::getFinaPoint(QString styleCode, int distance, double finalTime) {
  // If this request throws, the female one is not sent and the caller gets no partial list. The
  // list order is fixed, since callers can tell the two bodies apart only by position.
  const QString male = co_await pointsGet(styleCode, distance, finalTime, "male");
  const QString female = co_await pointsGet(styleCode, distance, finalTime, "female");
  co_return QStringList{male, female};
}

QCoro::Task<QString> HttpBackend::recordGet(const char* path, QString idToken) {
  // The base address has no trailing slash and the path starts with one, so plain joining gives a
  // valid address.
  QNetworkRequest request = recordRequest(recordServiceUrl_ + QLatin1String(path), idToken, false);
  QByteArray verb("GET");
  const HttpAnswer answer = co_await exchange(std::move(request), std::move(verb));
  co_return answer.text;
}

QCoro::Task<std::optional<QString>> HttpBackend::recordPost(const char* path, QString idToken, QByteArray body) {
  QNetworkRequest request = recordRequest(recordServiceUrl_ + QLatin1String(path), idToken, true);
  QByteArray verb("POST");
  const HttpAnswer answer = co_await exchange(std::move(request), std::move(verb), std::move(body));
  // Logged before the status is checked, so the answer to a refused request is in the log too.
  debugLog(headerLine(answer.headers));
  debugLog(bodyLine(answer.text));
  // Exactly 200 counts as success. Any other status gives nothing, including 201 or a redirect,
  // which exchange does not follow.
  if (answer.status != 200) co_return std::nullopt;
  co_return QString::fromLatin1(kStatusWord);
}

QCoro::Task<QString> HttpBackend::pointsGet(QString styleCode, int distance, double finalTime, const char* gender) {
  // Settled before the request is built, so a time without a text sends nothing. Style 01 over 100
  // m in 65.57 s for "male" asks for /getFinaPoint?distance=100&style=01&gender=male&time=65.57.
  const std::optional<QString> time = pointsTimeText(finalTime);
  if (!time) throw UnreadableTime();
  // Valid codes and numbers need no percent-encoding; a style code from a faulty row is encoded
  // so that it cannot add parameters of its own.
  const QString address = pointsServiceUrl_ + QStringLiteral("/getFinaPoint?distance=") + QString::number(distance) +
                          QStringLiteral("&style=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(styleCode)) + QStringLiteral("&gender=") +
                          QLatin1String(gender) + QStringLiteral("&time=") + *time;
  QNetworkRequest request{QUrl(address)};
  QByteArray verb("GET");
  const HttpAnswer answer = co_await exchange(std::move(request), std::move(verb));
  co_return answer.text;
}

}  // namespace mirlo
