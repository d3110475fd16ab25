// SPDX-License-Identifier: GPL-3.0-or-later
// The debug log is the process's standard output. The toolkit's own messages go to standard
// error, so the application's diagnostic lines never mix with them.
#pragma once

#include <QtCore/QStringView>

#include <functional>

namespace mirlo {

// Writes one line (a newline is added) to the debug log and flushes it.
void debugLog(QStringView line);

// Sends every debug-log line to sink instead of standard output until the returned guard is
// destroyed; for tests that check the exact lines.
class DebugLogCapture {
public:
  explicit DebugLogCapture(std::function<void(const QString&)> sink);
  ~DebugLogCapture();
  DebugLogCapture(const DebugLogCapture&) = delete;
  DebugLogCapture& operator=(const DebugLogCapture&) = delete;

private:
  std::function<void(const QString&)> previous_;
};

}  // namespace mirlo
