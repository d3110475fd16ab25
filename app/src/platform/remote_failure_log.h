// SPDX-License-Identifier: GPL-3.0-or-later
// Why remote work failed, for whoever looks into it: a screen shows a failed request only as
// failed, so each failure's kind and text are written to the logging category "mirlo.remote" at
// debug level, off unless Qt's logging rules switch it on
// (QT_LOGGING_RULES="mirlo.remote.debug=true"). The debug log's lines are not touched.
#pragma once

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

#include <exception>

namespace mirlo {

Q_DECLARE_LOGGING_CATEGORY(lcRemote)

// "<request> failed: <kind>: <text>" for the failure that failure holds: a ServiceError's kind
// (service_error.h), "Exception" for another std::exception, "Unknown" for anything else.
QString remoteFailureLine(const char* request, const std::exception_ptr& failure);

// Writes remoteFailureLine to the category.
void logRemoteFailure(const char* request, const std::exception_ptr& failure);

}  // namespace mirlo
