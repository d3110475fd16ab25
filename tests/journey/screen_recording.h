// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of a window taken one after another at a steady pace by a process of their own, for
// a label that shows only for a moment (a toast: two seconds). Reading a picture takes about a
// second, longer on a loaded machine; the pictures do not wait for it, so the label is in some
// of them however slowly each one is read.
#pragma once

#include "screen_reader.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <optional>

class ScreenRecording {
public:
  // Starts taking pictures of the area, as ScreenReader::read takes them.
  explicit ScreenRecording(const ScreenArea& area);
  ~ScreenRecording();

  // Takes no more pictures.
  void stop();
  // The oldest picture not handed out yet, or nothing when every one taken so far was. The
  // file is there until the next call.
  std::optional<QString> next();

private:
  QTemporaryDir folder_;
  QProcess camera_;
  int handedOut_ = 0;
  QString last_;  // removed at the next call
};
