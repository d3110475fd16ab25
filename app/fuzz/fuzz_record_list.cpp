// libFuzzer target: any bytes as the record service's list answer, through decoding, the row
// checks, the newest-first sort and the split by kind.
#include "record_list.h"

#include <mirlo/debug_log.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lines about left-out rows would only slow the run down.
  static mirlo::DebugLogCapture quiet([](const QString&) {});
  const QByteArray answer = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (auto rows = mirlo::decodeRecordList(answer)) {
    const mirlo::KindLists lists = mirlo::splitByKind(std::move(*rows));
    for (const auto* tab : {&lists.race, &lists.practice, &lists.other})
      for (const mirlo::RecordRow& row : *tab)
        if (row.splitTimes.isEmpty() || row.distance <= 0) __builtin_trap();
  }
  return 0;
}
