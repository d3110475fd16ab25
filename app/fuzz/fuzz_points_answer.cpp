// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a points answer, and two of them as the detail page shows them.
#include "records/points_answer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray answer = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  mirlo::decodePointsAnswer(answer);
  const qsizetype half = answer.size() / 2;
  const QString shown = mirlo::pointsText(QString::fromUtf8(answer.left(half)), QString::fromUtf8(answer.mid(half)));
  if (shown.count(u'/') < 1) __builtin_trap();
  return 0;
}
