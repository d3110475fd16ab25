// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_service.h"

#include <QtCore/QJsonDocument>
#include <QtHttpServer/QHttpServer>

#include "add_body.h"
#include "list_answer.h"
#include "mirlo/service/json_reply.h"
#include "record_store.h"
#include "token_verifier.h"

namespace mirlo::records {
namespace {
using service::errorReply;
using service::jsonReply;
using service::Status;
using Method = QHttpServerRequest::Method;

// Answers the record service's HTTP requests. A shared wrapper checks each request and passes the
// user ID proven by the token to a handler, which makes one RecordStore call and turns its outcome
// into a reply. Handlers take the user ID from the verifier and not from the body, so callers
// reach only their own rows. After a failed call they read lastFailure() at once, before another
// call can overwrite it, and storageFailed() picks the status from it.
const QString kSuccess = QStringLiteral("Success");

QHttpServerResponse tryAgainShortly(const QString& message) {
  auto reply = errorReply(Status::ServiceUnavailable, message);
  // Retry-After counts in seconds, so a client that honours it waits five seconds.
  reply.setHeader(QByteArrayLiteral("Retry-After"), QByteArrayLiteral("5"));
  return reply;
}

QHttpServerResponse storageFailed(RecordStore::Failure failure) {
  // A timeout may pass, so it gets 503 and a retry hint; any other failure gets 500 without one.
  if (failure == RecordStore::Failure::TimedOut)
    return tryAgainShortly(QStringLiteral("the record store is busy; try again shortly"));
  return errorReply(Status::InternalServerError, QStringLiteral("the record store is unavailable"));
}

QHttpServerResponse cannotVerifyYet() {
  return tryAgainShortly(QStringLiteral("tokens cannot be checked yet; try again shortly"));
}
}  // namespace

void RecordService::addRoutes(QHttpServer& server) {
  // Every endpoint: the right method, then a valid token, and only then the request itself,
  // so a refused caller touches nothing. Until tokens can be checked, callers with one are
  // asked to come back rather than told that it is wrong.
  const auto route = [this, &server](const char* path, Method method, auto handler) {
    // The server calls this lambda long after addRoutes() has returned, so method and handler are
    // captured by copy.
    server.route(QString::fromLatin1(path), [this, method, handler](const QHttpServerRequest& request) {
      if (request.method() != method)
        return service::methodNotAllowed(method == Method::Get ? "GET" : "POST");
      const QByteArray token = request.value(QByteArrayLiteral("firebase-id-token"));
      // A missing header reads as an empty token. It skips this test and goes to verify(), since
      // waiting for keys would not help that caller.
      if (!token.isEmpty() && !verifier_.canVerify())
        return cannotVerifyYet();
      QString reason;
      const auto uid = verifier_.verify(token, reason);
      if (!uid)
        return errorReply(Status::Unauthorized, QStringLiteral("invalid ID token: %1").arg(reason));
      return handler(*uid, request);
    });
  };
  route("/user/records/new/", Method::Get, [this](const QString& uid, const QHttpServerRequest&) { return registerUser(uid); });
  route("/user/records/see/", Method::Get, [this](const QString& uid, const QHttpServerRequest&) { return listSwims(uid); });
  route("/user/records/add_m/", Method::Post,
        [this](const QString& uid, const QHttpServerRequest& request) { return addSwim(uid, request); });
  route("/user/records/delete/", Method::Post,
        [this](const QString& uid, const QHttpServerRequest& request) { return deleteSwim(uid, request); });
}

QHttpServerResponse RecordService::registerUser(const QString& uid) {
  if (!store_.registerUser(uid))
    return storageFailed(store_.lastFailure());
  return jsonReply({{QStringLiteral("result"), kSuccess}});
}

QHttpServerResponse RecordService::listSwims(const QString& uid) {
  const auto swims = store_.swims(uid);
  // Only a failed query gives nothing here; a user without swims, or one never registered, has an
  // empty list and gets a normal answer.
  if (!swims)
    return storageFailed(store_.lastFailure());
  return QHttpServerResponse(QByteArray(service::kJsonContentType), listAnswer(*swims));
}

QHttpServerResponse RecordService::addSwim(const QString& uid, const QHttpServerRequest& request) {
  QString error;
  const auto swim = parseAddBody(request.body(), error);
  // A body that does not parse is refused before the store is called, so it opens no transaction.
  if (!swim)
    return errorReply(Status::BadRequest, error);
  QString id;
  // The store sets id only for Added, so no other case may use it. Failed leaves the switch for
  // the shared storage reply.
  switch (store_.addSwim(uid, *swim, id)) {
    case RecordStore::Addition::Added:
      return jsonReply({{QStringLiteral("result"), kSuccess}, {QStringLiteral("id"), id}});
    case RecordStore::Addition::Full:
      return errorReply(Status::TooManyRequests, QStringLiteral("at most %1 swims per user; delete some to add more")
                                                     .arg(store_.maxSwimsPerUser()));
    case RecordStore::Addition::Failed:
      break;
  }
  return storageFailed(store_.lastFailure());
}

QHttpServerResponse RecordService::deleteSwim(const QString& uid, const QHttpServerRequest& request) {
  const QJsonDocument document = QJsonDocument::fromJson(request.body());
  const QJsonValue id = document.object().value(QStringLiteral("request"));
  // Malformed JSON gives a null document, whose object() is empty, so one test covers bad syntax,
  // a missing field and a wrong type: {"request": 7} is refused too.
  if (!document.isObject() || !id.isString())
    return errorReply(Status::BadRequest, QStringLiteral("the body must be {\"request\": record ID}"));
  switch (store_.removeSwim(uid, id.toString())) {
    case RecordStore::Removal::Removed:
      return jsonReply({{QStringLiteral("result"), kSuccess}});
    // This is also the answer for another user's record, because the delete matches both id and
    // uid; the caller cannot tell that such a record exists.
    case RecordStore::Removal::NotFound:
      return errorReply(Status::NotFound, QStringLiteral("no such record"));
    case RecordStore::Removal::Failed:
      break;
  }
  return storageFailed(store_.lastFailure());
}

}  // namespace mirlo::records
