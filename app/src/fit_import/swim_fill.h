// SPDX-License-Identifier: GPL-3.0-or-later
// An interval read as a swim the entry form can take: its stroke (one stroke, a medley, or
// strokes the form has no name for), its distance and time, and the form's fill.
#pragma once

#include "entry/entry_fill.h"
#include "fit_import/imported_swim.h"

#include <QtCore/QStringList>

namespace mirlo {

enum class IntervalStroke { freestyle, backstroke, breaststroke, butterfly, medley, drill, mixed, unknown };

// One stroke for every length; a medley when the lengths are butterfly, backstroke,
// breaststroke and freestyle in that order, in four equal parts; mixed otherwise.
IntervalStroke strokeOf(const std::vector<SwimLength>& lengths);

// The form's style code ("01" to "05"); empty for a drill, mixed or unknown strokes.
QString styleCodeOf(IntervalStroke stroke);

int metresOf(const std::vector<SwimLength>& lengths, int poolMetres);
qint64 millisecondsOf(const std::vector<SwimLength>& lengths);

// Hundredths of a second, to the nearest: what the form holds and the screens show.
qint64 hundredthsOf(qint64 milliseconds);

// The date, the stroke and the distance when the form offers them (offeredDistances: its
// entries, "100m"), and the elapsed time at every 50 m: after every two lengths of a 25 m pool,
// every length of a 50 m pool.
EntryFill fillOf(const SwimInterval& interval, const QStringList& offeredDistances);

}  // namespace mirlo
