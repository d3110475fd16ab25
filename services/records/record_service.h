// SPDX-License-Identifier: GPL-3.0-or-later
// The record service's four endpoints, each authenticated by the Firebase ID token in the
// header "firebase-id-token":
//   GET  /user/records/new/     registers the caller (again: no change)
//   GET  /user/records/see/     {"data": [[date, kind, style, distance, [split seconds], id], ...]}
//   POST /user/records/add_m/   stores the swim of the add body
//   POST /user/records/delete/  {"request": id} removes the caller's own swim
#pragma once

#include <QtCore/QString>

#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace mirlo::records {

class RecordStore;
class TokenVerifier;

class RecordService {
public:
  RecordService(RecordStore& store, const TokenVerifier& verifier) : store_(store), verifier_(verifier) {}

  // Adds the routes; the server must not outlive this object.
  void addRoutes(QHttpServer& server);

private:
  QHttpServerResponse registerUser(const QString& uid);
  QHttpServerResponse listSwims(const QString& uid);
  QHttpServerResponse addSwim(const QString& uid, const QHttpServerRequest& request);
  QHttpServerResponse deleteSwim(const QString& uid, const QHttpServerRequest& request);

  RecordStore& store_;
  const TokenVerifier& verifier_;
};

}  // namespace mirlo::records
