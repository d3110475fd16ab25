// SPDX-License-Identifier: GPL-3.0-or-later
#include "points_service.h"

#include <QtHttpServer/QHttpServer>

#include "fina_points.h"
#include "mirlo/service/hundredths.h"
#include "mirlo/service/json_reply.h"

namespace mirlo::points {
namespace {
using service::errorReply;
using service::Status;

// Answers GET /getFinaPoint: it checks the query parameters one at a time, looks up the base time
// for the event and replies with the points as JSON. The first parameter that fails decides the
// error message. An event that is valid but has no base time is not treated as an error.
const QStringList kStyleCodes = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                 QStringLiteral("04"), QStringLiteral("05")};

std::optional<int> parseDistance(const QString& text) {
  bool ok = false;
  // Empty text and numbers too large for int already fail here; the loop below then refuses "+50"
  // and " 50", while "050" still gives 50.
  const int distance = text.toInt(&ok);
  // Digits only: toInt alone would also take signs and blanks.
  for (QChar c : text)
    ok = ok && c.isDigit();
  if (!ok || distance <= 0)
    return std::nullopt;
  return distance;
}
}  // namespace

void PointsService::addRoutes(QHttpServer& server) {
  // The handler captures this, so the service must stay alive and in place for as long as the
  // server can call it.
  server.route(QStringLiteral("/getFinaPoint"),
               [this](const QHttpServerRequest& request) { return finaPoint(request); });
}

QHttpServerResponse PointsService::finaPoint(const QHttpServerRequest& request) const {
  if (request.method() != QHttpServerRequest::Method::Get)
    return service::methodNotAllowed("GET");
  const QUrlQuery query = request.query();
  const auto value = [&query](const char* key) {
    // Percent escapes are decoded before the checks. An absent parameter comes back as empty text,
    // which each check below refuses.
    return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
  };

  const auto distance = parseDistance(value("distance"));
  if (!distance)
    return errorReply(Status::BadRequest, QStringLiteral("distance must be a positive whole number of metres"));
  const QString style = value("style");
  if (!kStyleCodes.contains(style))
    return errorReply(Status::BadRequest, QStringLiteral("style must be one of the codes 01 to 05"));
  const QString genderText = value("gender");
  if (genderText != u"male" && genderText != u"female")
    return errorReply(Status::BadRequest, QStringLiteral("gender must be male or female"));
  const auto time = service::parseHundredths(value("time"));
  if (!time)
    return errorReply(Status::BadRequest, QStringLiteral("time must be a decimal number of seconds"));
  // Zero parses without error, as do tiny times that round down to it ("0.004" gives 0), and
  // finaPoints divides by the cube of the time.
  if (*time <= 0)
    return errorReply(Status::BadRequest, QStringLiteral("time must be above zero"));

  const Gender gender = genderText == u"male" ? Gender::Male : Gender::Female;
  const auto base = table_.baseTime(gender, style, *distance);
  // A dash takes the place of the number, so clients must expect either a string or a number under
  // "response".
  if (!base)
    return service::jsonReply({{QStringLiteral("response"), QStringLiteral("-")}});
  // The points go out as a JSON number: a base of 2500 and a time of 5000 give 1000 / 8 = 125.
  return service::jsonReply({{QStringLiteral("response"), finaPoints(*base, *time)}});
}

}  // namespace mirlo::points
