// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the body of POST /user/records/add_m/ as the application sends it:
// {"date": "yyyy/MM/dd", "distance": "100m", "lapTime": 30 × [minutes, seconds, hundredths]
// as texts, "style": "01".."05", "type": "01".."03"}.
#pragma once

#include <QtCore/QByteArray>

#include <optional>

#include "swim.h"

namespace mirlo::records {

// The swim, with the elapsed times of its first distance / 50 laps; nothing (and a message
// for the client) when any member is missing or wrong or the times do not strictly increase.
std::optional<Swim> parseAddBody(const QByteArray& body, QString& error);

}  // namespace mirlo::records
