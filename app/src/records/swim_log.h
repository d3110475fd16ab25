// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in user's swims as the record service last listed them, held once for the screens
// that show them: the personal tabs and the insights page. Each screen still asks the service
// itself when it loads and on every reload; the log keeps the decoded rows of the last list
// answer, so that an unchanged answer (the usual case) is not decoded again, and forgets them
// when nobody is signed in any more. An answer that comes after its session ended is dropped.
#pragma once

#include "records/record_row.h"
#include "platform/service_error.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <qcoro/qcorotask.h>

namespace mirlo {

class Backend;

class SwimLog : public QObject {
  Q_OBJECT

public:
  // The application's log, emptied when the session signs out.
  static SwimLog& instance();

  // Asks backend for the list answer and returns its rows, decoded and checked (record_list.h),
  // in the order sent. Throws MalformedListAnswer; SessionEnded when the session signed out
  // while the answer was on its way (another may have signed in since); or what getUserRecords
  // throws.
  QCoro::Task<QList<RecordRow>> load(Backend& backend);

  // Whether no answer is kept.
  bool isEmpty() const { return answer_.isEmpty(); }

private:
  using QObject::QObject;
  // Drops the last answer and its rows, and any answer still on its way.
  void forget();

  QString answer_;
  QList<RecordRow> rows_;
  int signOuts_ = 0;  // so far: tells which session an answer was asked in
};

}  // namespace mirlo
