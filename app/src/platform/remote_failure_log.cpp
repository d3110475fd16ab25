// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote_failure_log.h"

#include "platform/service_error.h"

namespace mirlo {

// Recovers the type of a stored exception by rethrowing it, and turns it into one log line.
Q_LOGGING_CATEGORY(lcRemote, "mirlo.remote", QtInfoMsg)

QString remoteFailureLine(const char* request, const std::exception_ptr& failure) {
  const auto line = [request](const char* kind, const char* text) {
    // One arg call fills all three places at once, so a "%1" inside the error text is left alone.
    return QStringLiteral("%1 failed: %2: %3")
        .arg(QLatin1String(request), QLatin1String(kind), QString::fromUtf8(text));
  };
  try {
    // Needs a non-null failure. ServiceError is caught before its base std::exception, or its kind
    // would be lost.
    std::rethrow_exception(failure);
  } catch (const ServiceError& error) {
    return line(error.kind(), error.what());
  } catch (const std::exception& error) {
    return line("Exception", error.what());
  } catch (...) {
    return line("Unknown", "not a std::exception");
  }
}

void logRemoteFailure(const char* request, const std::exception_ptr& failure) {
  qCDebug(lcRemote).noquote() << remoteFailureLine(request, failure);  // built only when enabled
}

}  // namespace mirlo
