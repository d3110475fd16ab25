// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_rows_request.h"

#include "backend.h"
#include "record_list.h"

namespace mirlo {

QCoro::Task<QList<RecordRow>> loadRecordRows(Backend& backend) {
  const QString answer = co_await backend.getUserRecords();
  std::optional<QList<RecordRow>> rows = decodeRecordList(answer.toUtf8());
  if (!rows) throw MalformedListAnswer();
  co_return std::move(*rows);
}

}  // namespace mirlo
