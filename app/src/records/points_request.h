// SPDX-License-Identifier: GPL-3.0-or-later
// A swim's FINA points as a screen shows them: asked of the points service (male, then female)
// and written "523/611", "Waiting" until both answers are in, "Error" when the request failed.
#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <qcoro/qcorotask.h>

namespace mirlo {

class Backend;
class PendingResult;

// The two answers of getFinaPoint as a string list, male first.
QCoro::Task<QVariant> loadPoints(Backend& backend, QString styleCode, int distance, double finalTime);

// The text of a PendingResult that tracks loadPoints.
QString pointsDisplay(const PendingResult& points);

}  // namespace mirlo
