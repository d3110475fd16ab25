// SPDX-License-Identifier: GPL-3.0-or-later
// The backend over HTTP. Record-service requests carry, in this order, "Content-Type"
// (application/json; with charset=utf-8 on the two POSTs, whose bodies are UTF-8) and
// "firebase-id-token". Points-service requests carry no headers of their own. The two POSTs
// write two debug-log lines once their answer is in: the headers (credentials redacted), then
// the body (see header_line.h).
#pragma once

#include "records/backend.h"

namespace mirlo {

class HttpBackend final : public Backend {
public:
  // The base URLs are scheme and host without a trailing slash.
  HttpBackend(QString recordServiceUrl, QString pointsServiceUrl);

  QCoro::Task<QString> getUserRecords() override;
  QCoro::Task<QString> newUser(QString idToken) override;
  QCoro::Task<std::optional<QString>> postUserRecords(QString idToken, QString body) override;
  QCoro::Task<std::optional<QString>> deleteUserRecord(QString idToken, QString recordId) override;
  QCoro::Task<QStringList> getFinaPoint(QString styleCode, int distance, double finalTime) override;

private:
  QCoro::Task<QString> recordGet(const char* path, QString idToken);
  QCoro::Task<std::optional<QString>> recordPost(const char* path, QString idToken, QByteArray body);
  QCoro::Task<QString> pointsGet(QString styleCode, int distance, double finalTime, const char* gender);

  QString recordServiceUrl_;
  QString pointsServiceUrl_;
};

// The time as the points service reads it: the shortest decimal that reads back as the same
// number, with at least one digit after the point (65.57, 60.0). Nothing for a time that has
// no such text (secondsText); getFinaPoint then sends nothing and throws UnreadableTime.
std::optional<QString> pointsTimeText(double seconds);

}  // namespace mirlo
