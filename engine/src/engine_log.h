// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own messages (a project it cannot run, a page it cannot mount): the logging
// category "mirlo.engine", warnings on standard error.
#pragma once

#include <QtCore/QLoggingCategory>

namespace mirlo::engine {

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

}  // namespace mirlo::engine
