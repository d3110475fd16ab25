// SPDX-License-Identifier: GPL-3.0-or-later
// The FINA points of each event's best, asked of the points service once for the page's life:
// one request pair (male, then female) per event and time, whichever view shows it first and
// however often the views are switched.
#pragma once

#include "shell/pending_result.h"
#include "insights/swim_event.h"

#include <QtCore/QObject>

#include <map>
#include <memory>
#include <tuple>

namespace mirlo {

class Backend;

class EventPoints : public QObject {
  Q_OBJECT

public:
  explicit EventPoints(Backend& backend, QObject* parent = nullptr);

  // Asks for the points of best's event and time, unless they were asked for before.
  void ask(const RecordRow& best);
  // "523/611", "Waiting" (also when not asked for) or "Error".
  QString textOf(const RecordRow& best) const;

signals:
  // An answer arrived: the texts are worth reading again.
  void changed();

private:
  using Key = std::tuple<QString, int, qint64>;  // stroke, distance, hundredths
  static Key keyOf(const RecordRow& best) { return {best.styleCode, best.distance, hundredthsOf(best.finalTime())}; }

  Backend& backend_;
  std::map<Key, std::unique_ptr<PendingResult>> asked_;
};

}  // namespace mirlo
