// SPDX-License-Identifier: GPL-3.0-or-later
// A higher folder reaching down is allowed; a folder nobody listed is not.
#include "high/high.h"
#include "low/low.h"
#include "nowhere/thing.h" // finding
