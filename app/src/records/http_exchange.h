// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP exchange on a client of its own: the client is made for the request and gone when
// the exchange is over, so no connection stays open between operations.
#pragma once

#include "records/header_line.h"
#include "platform/service_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QNetworkRequest>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace mirlo {

// A hung service must not keep a screen waiting for ever.
inline constexpr std::chrono::seconds kRequestTimeout{30};

// The largest answer read. The largest a service sends is the list of a user at the record
// service's highest per-user cap, 100,000 swims, of the longest rows: a date, two codes and a
// distance in 30 bytes, 30 splits of at most 24 characters each (17 digits, a point, an
// exponent, a comma) in 722, and an identifier. 1 KiB a row leaves the identifier about 250
// bytes; anything larger is no answer of ours, and would only fill the memory.
inline constexpr qint64 kMostAnswerBytes = 100'000 * 1024;

struct HttpAnswer {
  int status = 0;
  HeaderPairs headers;  // as received
  QString text;         // the body read in the charset its Content-Type names (responseText)
};

// Sends request with verb ("GET" or "POST") and body, and waits for the whole answer, at most
// kRequestTimeout by the process's clock. Redirects are not followed: a 3xx is the answer.
// Throws TransportError when no answer arrives, and when the answer grows past
// kMostAnswerBytes (it is then abandoned at once).
QCoro::Task<HttpAnswer> exchange(QNetworkRequest request, QByteArray verb, QByteArray body = {});

}  // namespace mirlo
