// SPDX-License-Identifier: GPL-3.0-or-later
// Where the debug log's lines go. They are the logging category "mirlo.debuglog" at the info
// level; a route writes them to standard output exactly as given, without the category or any
// message pattern, and hands every other message (the toolkit's, the engine's "mirlo.engine") to
// the handler it found, which writes to standard error.
#pragma once

#include <QtCore/QtMessageHandler>

namespace mirlo {

// Puts the route in front of the message handler installed now, until destroyed. One is
// installed for the whole process as the library loads. A program that installs a handler of
// its own later (a test framework does) and still wants the lines on standard output puts
// another in front of it for as long as it needs them.
class DebugLogRoute {
public:
  DebugLogRoute();
  ~DebugLogRoute();
  DebugLogRoute(const DebugLogRoute&) = delete;
  DebugLogRoute& operator=(const DebugLogRoute&) = delete;

private:
  QtMessageHandler replaced_;  // the handler in front when this route came
  QtMessageHandler outer_;     // the handler the route in front before this one passed on to
};

}  // namespace mirlo
