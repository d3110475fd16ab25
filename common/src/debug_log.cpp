// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/debug_log.h"

#include <QtCore/QString>

#include <cstdio>

namespace mirlo {
namespace {
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> current;
  return current;
}
}  // namespace

void debugLog(QStringView line) {
  const QString text = line.toString();
  if (sink()) {
    sink()(text);
    return;
  }
  const QByteArray bytes = text.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

DebugLogCapture::DebugLogCapture(std::function<void(const QString&)> capture)
    : previous_(std::exchange(sink(), std::move(capture))) {}

DebugLogCapture::~DebugLogCapture() { sink() = std::move(previous_); }

}  // namespace mirlo
