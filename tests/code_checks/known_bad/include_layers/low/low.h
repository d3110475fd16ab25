// SPDX-License-Identifier: GPL-3.0-or-later
// A lower folder reaching up: the check must catch it.
#pragma once
#include "low/other.h"
#include "high/high.h" // finding
#include <QtCore/QString>
