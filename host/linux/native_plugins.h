// SPDX-License-Identifier: GPL-3.0-or-later
// The native plug-ins the host registers with the engine.
#pragma once

#include <mirlo/engine.h>

namespace mirlo::host {

// Registers, in this order: the system colour reader, Firebase Authentication, Firebase core
// and the URL launcher, each through the registrar for its name.
void registerNativePlugins(MirloEngineRef engine);

}  // namespace mirlo::host
