// SPDX-License-Identifier: GPL-3.0-or-later
// A backend whose every answer the test hands out when it chooses, and that remembers every
// call; and an identity platform stand-in that does the same for ID tokens.
#pragma once

#include "records/backend.h"
#include "fakes.h"
#include "records/record_list_model.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace mirlo::test {

// One answer: pending until the test answers or fails it.
class PendingReply : public QObject {
  Q_OBJECT

public:
  void answer(QString text);
  void fail();
  bool done() const { return done_; }
  // The text, or a transport failure.
  QCoro::Task<QString> text();

signals:
  void finished();

private:
  void finish();

  QString text_;
  bool failed_ = false;
  bool done_ = false;
};

// Replies the calls of one operation, in call order. With an automatic answer set, each call
// is answered at once.
class ReplyQueue {
public:
  std::optional<QString> automaticAnswer;
  bool automaticFailure = false;
  QList<std::shared_ptr<PendingReply>> replies;

  std::shared_ptr<PendingReply> next();
  PendingReply& last() { return *replies.last(); }
};

class FakeBackend final : public Backend {
public:
  ReplyQueue lists;
  ReplyQueue newUsers;
  ReplyQueue adds;     // an answer of kStatusWord, any other text for a refusal
  ReplyQueue deletes;  // the same
  ReplyQueue points;   // the answer is "male body|female body"
  QStringList newUserTokens;
  QList<QStringList> addCalls;  // [token, body]
  QList<QStringList> deleteCalls;  // [token, recordId]
  QList<QVariantList> pointsCalls;  // [styleCode, distance, finalTime]

  QCoro::Task<QString> getUserRecords() override;
  QCoro::Task<QString> newUser(QString idToken) override;
  QCoro::Task<std::optional<QString>> postUserRecords(QString idToken, QString body) override;
  QCoro::Task<std::optional<QString>> deleteUserRecord(QString idToken, QString recordId) override;
  QCoro::Task<QStringList> getFinaPoint(QString styleCode, int distance, double finalTime) override;
};

// The identity platform's token answers: each request gets the next reply; an answer of "" is
// "nobody signed in".
class FakeTokens {
public:
  ReplyQueue requests;
  QList<bool> forcedRefreshes;

  IdTokenSource source();

private:
  QCoro::Task<std::optional<QString>> request(bool forceRefresh);
};

// The application as a signed-in user who gave consent sees it: the stored consent flag, a
// current user, backend as the record and points services and tokens (answering "token" at
// once) as the identity platform.
void installSignedIn(FakeBackend& backend, FakeTokens& tokens);

// The record IDs of a tab's rows, in order.
QStringList recordIds(const RecordListModel& model);

}  // namespace mirlo::test
