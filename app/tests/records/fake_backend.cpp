// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_backend.h"

#include "fakes.h"
#include "records/http_exchange.h"
#include "platform/platform_services.h"

#include <QtCore/QCoreApplication>

#include <qcoro/qcorosignal.h>

namespace mirlo::test {

// Lets a test decide when, and in what order, fake service calls return. The FakeBackend methods
// and FakeTokens::request() note their arguments, if they have any, take the next PendingReply
// from a ReplyQueue and suspend on its text(). The test then settles the reply with answer() or
// fail(), which emits finished() and runs the event loop so that the waiting coroutine goes on.
void PendingReply::answer(QString text) {
  text_ = std::move(text);
  finish();
}

void PendingReply::fail() {
  failed_ = true;
  finish();
}

void PendingReply::finish() {
  // Set before the signal, so that a text() call made from here on does not wait for a signal that
  // has already gone out.
  done_ = true;
  emit finished();
  // Awaiting a signal resumes from the event loop: let every waiting coroutine run on.
  QCoreApplication::processEvents();
}

QCoro::Task<QString> PendingReply::text() {
  if (!done_) co_await qCoro(this, &PendingReply::finished);
  if (failed_) throw TransportError("no answer (test)");
  co_return text_;
}

std::shared_ptr<PendingReply> ReplyQueue::next() {
  auto reply = std::make_shared<PendingReply>();
  // Appended before it is settled: settling runs the event loop, where resumed code may already
  // ask for last() or next().
  replies.append(reply);
  // Failure wins when both automatic settings are present.
  if (automaticFailure) reply->fail();
  else if (automaticAnswer) reply->answer(*automaticAnswer);
  return reply;
}

QCoro::Task<QString> FakeBackend::getUserRecords() {
  // The coroutine holds its own share of the reply, which stays alive while suspended even if the
  // test clears the queue.
  const std::shared_ptr<PendingReply> reply = lists.next();
  co_return co_await reply->text();
}

QCoro::Task<QString> FakeBackend::newUser(QString idToken) {
  newUserTokens << idToken;
  const std::shared_ptr<PendingReply> reply = newUsers.next();
  co_return co_await reply->text();
}

namespace {
QCoro::Task<std::optional<QString>> statusWord(std::shared_ptr<PendingReply> reply) {
  const QString text = co_await reply->text();
  // A refusal becomes nullopt, while a failed reply still leaves text() as a TransportError.
  if (text != QLatin1String(kStatusWord)) co_return std::nullopt;
  co_return text;
}
}  // namespace

QCoro::Task<std::optional<QString>> FakeBackend::postUserRecords(QString idToken, QString body) {
  addCalls << QStringList{idToken, body};
  const std::shared_ptr<PendingReply> reply = adds.next();
  co_return co_await statusWord(reply);
}

QCoro::Task<std::optional<QString>> FakeBackend::deleteUserRecord(QString idToken, QString recordId) {
  deleteCalls << QStringList{idToken, recordId};
  const std::shared_ptr<PendingReply> reply = deletes.next();
  co_return co_await statusWord(reply);
}

QCoro::Task<QStringList> FakeBackend::getFinaPoint(QString styleCode, int distance, double finalTime) {
  pointsCalls << QVariantList{styleCode, distance, finalTime};
  const std::shared_ptr<PendingReply> reply = points.next();
  const QString text = co_await reply->text();
  co_return text.split(u'|');
}

IdTokenSource FakeTokens::source() {
  // The source captures this, so the FakeTokens object must outlive it.
  return [this](bool forceRefresh) { return request(forceRefresh); };
}

QCoro::Task<std::optional<QString>> FakeTokens::request(bool forceRefresh) {
  forcedRefreshes << forceRefresh;
  const std::shared_ptr<PendingReply> reply = requests.next();
  const QString token = co_await reply->text();
  if (token.isEmpty()) co_return std::nullopt;
  co_return token;
}

void installSignedIn(FakeBackend& backend, FakeTokens& tokens) {
  auto store = std::make_unique<FakeKeyValueStore>();
  store->values.insert(QStringLiteral("consent"), true);
  PlatformServices::setKeyValueStore(std::move(store));
  Backend::setInstance(&backend);
  // Set before the source is attached, so that even the first request is answered at once.
  tokens.requests.automaticAnswer = QStringLiteral("token");
  StandInIdentity::attach(true, tokens.source());
}

QStringList recordIds(const RecordListModel& model) {
  QStringList ids;
  for (const RecordRow& row : model.rows()) ids << row.recordId;
  return ids;
}

}  // namespace mirlo::test
