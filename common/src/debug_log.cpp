// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/debug_log.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

#include <cstdio>

namespace mirlo {
namespace {

Q_LOGGING_CATEGORY(lcDebugLog, "mirlo.debuglog", QtInfoMsg)

std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> current;
  return current;
}

// The debug log is the logging category "mirlo.debuglog" at the info level. Its lines go to
// standard output as they are, without the category or any pattern; every other message (the
// toolkit's, the engine's "mirlo.engine") goes on to the handler that was there before, which
// writes to standard error.
QtMessageHandler previousHandler = nullptr;

void routeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (qstrcmp(context.category, lcDebugLog().categoryName()) != 0) {
    previousHandler(type, context, message);
    return;
  }
  const QByteArray bytes = message.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

// Installed as the library loads, so that no process that writes the debug log (the
// application, its engine host, a test) can print its lines before the route is in place.
[[maybe_unused]] const bool routeInstalled = [] {
  previousHandler = qInstallMessageHandler(routeMessage);
  return true;
}();

}  // namespace

void debugLog(QStringView line) {
  const QString text = line.toString();
  if (sink()) {
    sink()(text);
    return;
  }
  qCInfo(lcDebugLog).noquote() << text;
}

DebugLogCapture::DebugLogCapture(std::function<void(const QString&)> capture)
    : previous_(std::exchange(sink(), std::move(capture))) {}

DebugLogCapture::~DebugLogCapture() { sink() = std::move(previous_); }

}  // namespace mirlo
