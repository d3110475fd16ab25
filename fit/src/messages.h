// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the FIT profile that a pool swim needs: which global message and field numbers
// fill which member of PoolSwim, and their scales.
#pragma once

#include "records.h"

#include <mirlo/fit/pool_swim.h>

#include <optional>
#include <string>

namespace mirlo::fit {

// Adds a file_id, session, lap, length or activity message to the swim; ignores the others.
// Returns why not when the swim already has as many of the message's kind as reader.h allows.
std::optional<std::string> addMessage(const DataMessage& message, PoolSwim& swim);

}  // namespace mirlo::fit
