// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/points_request.h"

#include "records/backend.h"
#include "shell/pending_result.h"
#include "records/points_answer.h"

#include <QtCore/QStringList>

namespace mirlo {

// Carries the two points answers to the screen: loadPoints awaits them and wraps the string list
// in a QVariant, which pointsDisplay unwraps once the PendingResult is neither waiting nor failed.
QCoro::Task<QVariant> loadPoints(Backend& backend, QString styleCode, int distance, double finalTime) {
  const QStringList answers = co_await backend.getFinaPoint(std::move(styleCode), distance, finalTime);
  co_return QVariant(answers);
}

QString pointsDisplay(const PendingResult& points) {
  if (points.waiting()) return QStringLiteral("Waiting");
  if (points.failed()) return QStringLiteral("Error");
  const QStringList answers = points.value().toStringList();
  // value() gives an empty string for an answer the list lacks, and that side then reads Error.
  return pointsText(answers.value(0), answers.value(1));
}

}  // namespace mirlo
