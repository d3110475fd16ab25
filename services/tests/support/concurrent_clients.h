// SPDX-License-Identifier: GPL-3.0-or-later
// Clients that add, list and delete the swims of a few users through several record service
// instances at once, keeping a ledger of what was acknowledged so that the store can be
// checked afterwards. Listings during the load are checked as they come: they must hold every
// swim acknowledged (and not being deleted) before they were asked for.
#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>

namespace mirlo::testing {

struct UserLedger {
  QSet<QString> acknowledged;  // record IDs of adds answered 200
  QSet<QString> deleting;      // deletes sent, not answered yet
  QSet<QString> deleted;       // deletes answered 200
  QSet<QString> uncertain;     // deletes that never got an answer
  int unansweredAdds = 0;      // stored or not: their IDs are unknown

  // What is wrong with a user's final listing; empty when it holds every acknowledged swim
  // once, no acknowledged deletion, and nothing else but what unanswered adds may have stored.
  QString checkListing(const QJsonArray& rows) const;
};

struct ClientOutcome {
  QMap<QString, UserLedger> users;
  QStringList failures;  // answers other than 200 from a running instance, wrong listings
  int unanswered = 0;
  int answeredAfterKill = 0;
  int inFlightAtKill = 0;  // requests written whole to the killed instance, not answered by then
};

class ConcurrentClients {
public:
  ConcurrentClients(QList<QUrl> instances, QStringList users, QString project);

  // Calls kill as soon as one of instance's operations numbered at or later has been written
  // to it whole (so that requests to it are in flight), and sends it nothing more.
  void killDuring(int instance, int at, std::function<void()> kill);
  // Runs operations requests, 12 in flight at any time, and waits for every answer.
  ClientOutcome run(int operations);

private:
  QList<QUrl> instances_;
  QStringList users_;
  QString project_;
  int victim_ = -1;
  int killAt_ = 0;
  std::function<void()> kill_;
};

}  // namespace mirlo::testing
