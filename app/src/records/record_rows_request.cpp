// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/record_rows_request.h"

#include "records/backend.h"
#include "records/record_list.h"

namespace mirlo {
namespace {

// The list is asked for by each page that shows it (the personal list, the insights page, a
// reload) and mostly comes back unchanged; decoding a long one is the slow part, so the rows of
// the last answer are kept and handed out again for the same answer.
struct LastDecodedAnswer {
  QString answer;
  QList<RecordRow> rows;
};

LastDecodedAnswer& lastDecodedAnswer() {
  static LastDecodedAnswer last;
  return last;
}

}  // namespace

QCoro::Task<QList<RecordRow>> loadRecordRows(Backend& backend) {
  const QString answer = co_await backend.getUserRecords();
  LastDecodedAnswer& last = lastDecodedAnswer();
  // A copy (which shares the rows): QCoro moves out of a co_returned lvalue.
  if (answer == last.answer && !answer.isEmpty()) co_return QList<RecordRow>(last.rows);
  std::optional<QList<RecordRow>> rows = decodeRecordList(answer.toUtf8());
  if (!rows) throw MalformedListAnswer();
  last = {answer, *rows};
  co_return std::move(*rows);
}

}  // namespace mirlo
