// SPDX-License-Identifier: GPL-3.0-or-later
#include "concurrent_clients.h"

#include <QtCore/QEventLoop>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <utility>

#include "tokens.h"

namespace mirlo::testing {
namespace {
// Drives a load of adds, deletes and listings from several users against several service instances
// over one event loop, optionally killing one instance midway. run() seeds a fixed number of
// requests, and the handler of each finished one sends the next, so the load keeps its width until
// the operations run out. Answers move swim IDs between the sets of the user's ledger, and these
// decide both what may be deleted next and what a listing must show. Everything runs on one
// thread, so the shared counters and ledgers need no locks.
constexpr int kInFlight = 12;

// Two filled lap times followed by 28 empty ones, 30 entries in all.
const QByteArray kAddBody =
    R"({"date":"2026/05/17","distance":"100m","lapTime":[["0","31","5"],["1","05","57"])" +
    QByteArray(R"(,["","",""])").repeated(28) + R"(],"style":"01","type":"02"})";

// Problems of a listing against the IDs that must be in it and those that must not; unknown
// IDs (not in known) are allowed up to unknownAllowed, or any number when it is negative.
QString compareListing(const QJsonArray& rows, const QSet<QString>& present, const QSet<QString>& absent,
                       const QSet<QString>& known, int unknownAllowed) {
  QSet<QString> ids;
  int unknown = 0;
  QStringList problems;
  for (const QJsonValue& row : rows) {
    // The record ID is the sixth column of a row.
    const QString id = row.toArray().at(5).toString();
    if (ids.contains(id))
      problems.append(QStringLiteral("listed twice: ") + id);
    ids.insert(id);
    if (absent.contains(id))
      problems.append(QStringLiteral("deleted but listed: ") + id);
    if (!known.contains(id))
      ++unknown;
  }
  for (const QString& id : present)
    if (!ids.contains(id))
      problems.append(QStringLiteral("acknowledged but missing: ") + id);
  if (unknownAllowed >= 0 && unknown > unknownAllowed)
    problems.append(QStringLiteral("%1 swims nobody added (at most %2 unanswered adds)").arg(unknown).arg(unknownAllowed));
  return problems.join(QStringLiteral("; "));
}

// The swims that must be listed for certain. One whose deletion is under way or went unanswered
// may be there or not, so it is neither demanded here nor forbidden.
QSet<QString> standing(const UserLedger& ledger) {
  return ledger.acknowledged - ledger.deleted - ledger.deleting - ledger.uncertain;
}
}  // namespace

// Uncertain swims count as known because they were acknowledged once, so they pass whether listed
// or not. With a, b and c acknowledged, b deleted, c uncertain and one unanswered add, a listing
// of a, c and x passes, while a, x and y fails with two unknown swims against one allowed.
QString UserLedger::checkListing(const QJsonArray& rows) const {
  return compareListing(rows, standing(*this), deleted, acknowledged, unansweredAdds);
}

ConcurrentClients::ConcurrentClients(QList<QUrl> instances, QStringList users, QString project)
    : instances_(std::move(instances)), users_(std::move(users)), project_(std::move(project)) {}

// Only stores the plan, so it has to come before run(). Without it victim_ stays -1, which matches
// no instance, and nothing is killed.
void ConcurrentClients::killDuring(int instance, int at, std::function<void()> kill) {
  victim_ = instance;
  killAt_ = at;
  kill_ = std::move(kill);
}

ClientOutcome ConcurrentClients::run(int operations) {
  ClientOutcome outcome;
  QMap<QString, QByteArray> tokens;
  for (const QString& user : users_) {
    tokens.insert(user, unsignedToken(idTokenClaims(user, project_)));
    outcome.users.insert(user, {});
  }
  QList<int> live;
  for (int i = 0; i < instances_.size(); ++i)
    live.append(i);
  bool killed = false;
  int sent = 0;
  int inFlight = 0;
  QSet<QNetworkReply*> writtenToVictim;  // and not answered yet
  // Declared before loop and so destroyed after it: the handlers, bound to loop, are gone before
  // the manager takes down replies that are still open.
  QNetworkAccessManager network;
  QEventLoop loop;

  std::function<void()> sendNext = [&] {
    const int n = sent++;
    // The number of users and of live instances are divisors here, so neither may be zero.
    const QString user = users_.at(n % users_.size());
    const int instance = live.at(n % live.size());
    UserLedger& ledger = outcome.users[user];
    const QSet<QString> candidates = standing(ledger);
    enum Kind { Add, Delete, List };
    Kind kind = Add;
    // Each user goes through turns of three adds, a delete and a listing. With 3 users, operations
    // 0 to 8 add, 9 to 11 delete and 12 to 14 list. A delete turn with nothing certain to delete
    // becomes an add.
    if (const int turn = n / users_.size() % 5; turn == 3 && !candidates.isEmpty())
      kind = Delete;
    else if (turn == 4)
      kind = List;

    QNetworkRequest request(instances_.at(instance).resolved(
        QUrl(kind == Add ? QStringLiteral("/user/records/add_m/")
                         : kind == Delete ? QStringLiteral("/user/records/delete/") : QStringLiteral("/user/records/see/"))));
    request.setRawHeader("firebase-id-token", tokens.value(user));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    QString id;
    QNetworkReply* reply = nullptr;
    if (kind == Add) {
      reply = network.post(request, kAddBody);
    } else if (kind == Delete) {
      id = *candidates.cbegin();
      // Marked before sending, so that no other request picks the same swim and listings sent
      // meanwhile do not demand it.
      ledger.deleting.insert(id);
      reply = network.post(request, QJsonDocument(QJsonObject{{QStringLiteral("request"), id}}).toJson());
    } else {
      reply = network.get(request);
    }
    ++inFlight;
    // Snapshots from the moment of sending, used if this is a listing: swims acknowledged or
    // deleted later may or may not show up in it. For the same reason its check puts no limit on
    // unknown IDs.
    const QSet<QString> mustList = candidates;
    const QSet<QString> mustNotList = ledger.deleted;
    const bool afterKill = killed;
    // The locals of this call are captured by value because the handler runs after the call has
    // returned; what is captured by reference belongs to run() and outlives the loop.
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, kind, user, instance, id, mustList, mustNotList,
                                                               afterKill] {
      reply->deleteLater();
      --inFlight;
      writtenToVictim.remove(reply);
      UserLedger& ledger = outcome.users[user];
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      const QByteArray body = reply->readAll();
      // From here the ID goes to deleted on a 200 or to uncertain if the killed instance took it.
      // After any other answer it is in neither, so the swim is demanded in listings again.
      if (kind == Delete)
        ledger.deleting.remove(id);
      if (status == 200) {
        outcome.answeredAfterKill += afterKill ? 1 : 0;
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        if (kind == Add) {
          ledger.acknowledged.insert(answer.value(QStringLiteral("id")).toString());
        } else if (kind == Delete) {
          ledger.deleted.insert(id);
        } else {
          // Swims whose deletion was sent while the listing was on its way may have gone.
          const QString problem = compareListing(answer.value(QStringLiteral("data")).toArray(),
                                                 mustList - ledger.deleted - ledger.deleting - ledger.uncertain,
                                                 mustNotList, {}, -1);
          if (!problem.isEmpty())
            outcome.failures.append(QStringLiteral("listing of %1 from instance %2: %3").arg(user).arg(instance).arg(problem));
        }
      } else if (killed && instance == victim_) {
        ++outcome.unanswered;
        if (kind == Add)
          ++ledger.unansweredAdds;
        else if (kind == Delete)
          ledger.uncertain.insert(id);
      } else {
        outcome.failures.append(QStringLiteral("instance %1 answered %2 (%3): %4")
                                    .arg(instance)
                                    .arg(status)
                                    .arg(reply->errorString(), QString::fromUtf8(body)));
      }
      // One request replaces each finished one; once none are left to send, the last to finish
      // ends the loop.
      if (sent < operations)
        sendNext();
      else if (inFlight == 0)
        loop.quit();
    });
    if (instance == victim_ && !killed) {
      // Operations below killAt_ are only noted as written. With killAt_ 20, the first one
      // numbered 20 or more to be written whole triggers the kill, even if others overtook it.
      QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&, reply, n] {
        if (killed)
          return;
        writtenToVictim.insert(reply);
        if (n < killAt_)
          return;
        // Counted before the kill and including the request that triggers it.
        outcome.inFlightAtKill = static_cast<int>(writtenToVictim.size());
        kill_();
        // Set before control returns to the event loop, so the handlers of the connections broken
        // by the kill find it true and count them as unanswered, not as failures.
        killed = true;
        // Later operations spread over the rest: with instance 1 of three gone, live holds 0 and
        // 2, and operation 7 goes to instance 2.
        live.removeOne(victim_);
      });
    }
  };

  for (int i = 0; i < kInFlight && sent < operations; ++i)
    sendNext();
  // Ends the wait when some answer never comes; the requests left over then show up as a failure.
  QTimer::singleShot(90'000, &loop, [&] {
    outcome.failures.append(QStringLiteral("%1 requests still unanswered after 90 s").arg(inFlight));
    loop.quit();
  });
  loop.exec();
  return outcome;
}

}  // namespace mirlo::testing
