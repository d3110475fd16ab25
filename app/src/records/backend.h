// SPDX-License-Identifier: GPL-3.0-or-later
// The only code that talks to the record service and the points service. The operations hand
// back the raw answer text or the status word; decoding is their callers' business.
//
//   getUserRecords    GET  /user/records/see/     the body, whatever the status
//   newUser           GET  /user/records/new/     the body, whatever the status
//   postUserRecords   POST /user/records/add_m/   "Success" for status 200, otherwise nothing
//   deleteUserRecord  POST /user/records/delete/  "Success" for status 200, otherwise nothing
//   getFinaPoint      GET  /getFinaPoint twice    [male body, female body]
//
// Every operation fails with a ServiceError (service_error.h): TransportError when no answer
// arrives (see http_exchange.h), MissingToken or UnreadableTime before anything is sent.
#pragma once

#include "platform/service_error.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirlo {

inline constexpr char kStatusWord[] = "Success";

class Backend {
public:
  virtual ~Backend() = default;

  // The signed-in user's list answer; the token is the session's, fetched here (without a
  // forced refresh), and is the text "null" while nobody is signed in.
  virtual QCoro::Task<QString> getUserRecords() = 0;
  // Announces the user to the record service.
  virtual QCoro::Task<QString> newUser(QString idToken) = 0;
  // body: the add body, already encoded as JSON.
  virtual QCoro::Task<std::optional<QString>> postUserRecords(QString idToken, QString body) = 0;
  virtual QCoro::Task<std::optional<QString>> deleteUserRecord(QString idToken, QString recordId) = 0;
  // The female request is sent only after the male answer has arrived.
  virtual QCoro::Task<QStringList> getFinaPoint(QString styleCode, int distance, double finalTime) = 0;

  // The installed backend, or the HTTP client of the build configuration's services.
  static Backend& instance();
  // Installs backend (not owned) for tests; nullptr goes back to the HTTP client.
  static void setInstance(Backend* backend);
};

}  // namespace mirlo
