// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/debug_log.h"
#include "mirlo/debug_log_route.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

#include <cstdio>
#include <utility>

namespace mirlo {
namespace {

Q_LOGGING_CATEGORY(lcDebugLog, "mirlo.debuglog", QtInfoMsg)

std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> current;
  return current;
}

// The handler the innermost route found: it takes every message that is not the debug log's.
QtMessageHandler& found() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

void routeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (qstrcmp(context.category, lcDebugLog().categoryName()) != 0) {
    found()(type, context, message);
    return;
  }
  const QByteArray bytes = message.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

// Installed as the library loads, so that no process that writes the debug log (the
// application with its engine host, a service, a test) prints a line before the route is in.
const DebugLogRoute processRoute;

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

DebugLogRoute::DebugLogRoute() : replaced_(qInstallMessageHandler(routeMessage)), outer_(found()) {
  // A route right in front of another passes on to where that one did.
  if (replaced_ != routeMessage) found() = replaced_;
}

DebugLogRoute::~DebugLogRoute() {
  qInstallMessageHandler(replaced_);
  found() = outer_;
}

}  // namespace mirlo
