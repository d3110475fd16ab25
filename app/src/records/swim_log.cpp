// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/swim_log.h"

#include "records/backend.h"
#include "records/record_list.h"
#include "session/session.h"

namespace mirlo {

SwimLog& SwimLog::instance() {
  static SwimLog* log = [] {
    auto* made = new SwimLog(&Session::instance());
    connect(&Session::instance(), &Session::signedInChanged, made, [made] {
      if (!Session::instance().signedIn()) made->forget();
    });
    return made;
  }();
  return *log;
}

QCoro::Task<QList<RecordRow>> SwimLog::load(Backend& backend) {
  const int session = signOuts_;
  const QString answer = co_await backend.getUserRecords();
  // Kept, the last user's rows would stay in memory after the sign-out; handed out, a page
  // could show them.
  if (signOuts_ != session) throw SessionEnded();
  // A copy (which shares the rows): QCoro moves out of a co_returned lvalue.
  if (answer == answer_ && !answer.isEmpty()) co_return QList<RecordRow>(rows_);
  std::optional<QList<RecordRow>> rows = decodeRecordList(answer.toUtf8());
  if (!rows) throw MalformedListAnswer();
  answer_ = answer;
  rows_ = *rows;
  co_return std::move(*rows);
}

void SwimLog::forget() {
  ++signOuts_;
  answer_.clear();
  rows_.clear();
}

}  // namespace mirlo
