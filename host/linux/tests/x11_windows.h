// SPDX-License-Identifier: GPL-3.0-or-later
// Looks at a process's top-level windows on the X server the way a window manager would, and
// closes them the way a window manager's close button does.
#pragma once

#include <QtCore/QRect>
#include <QtCore/QString>

#include <optional>

struct xcb_connection_t;

struct X11Window {
  quint32 id;
  QString title;
  bool mapped;
  QSize size;
};

class X11Windows {
public:
  X11Windows();  // connects to $DISPLAY
  ~X11Windows();
  bool connected() const { return connection_ != nullptr; }

  // The process's mapped top-level window, if it has one.
  std::optional<X11Window> mappedWindowOf(qint64 pid);

  // Sends WM_DELETE_WINDOW.
  void close(quint32 window);

private:
  quint32 atom(const char* name);

  xcb_connection_t* connection_ = nullptr;
  quint32 root_ = 0;
};
