// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a window the way a person does: takes a picture of it and finds the words on it
// (tesseract), with where each word stands, so the journey can wait for a screen by its texts
// and click a control by its label.
#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Where a window's content is on the X display: an X window, and the part of it that shows the
// content (empty: all of it; a Windows program under Wine's virtual desktop is a rectangle of
// the desktop's window).
struct ScreenArea {
  quint32 window = 0;
  QRect rect;
  // Text drawn thin and light (Wine's font rendering), which tesseract misses unless every
  // pixel darker than a light grey is made black first.
  bool faintText = false;
  // Key events sent to the window are ignored (Wine takes only the keyboard's own).
  bool keysThroughFocus = false;
};

struct ScreenWord {
  QString text;
  QRect box;    // in the area's pixels
  int line;     // words of one line share it
};

class ScreenReader {
public:
  explicit ScreenReader(QString pictureFolder) : pictureFolder_(std::move(pictureFolder)) {}

  // The words in the area now. Empty when it cannot be captured.
  QList<ScreenWord> read(const ScreenArea& area);
  // Whether the window shows, pixel for pixel, the picture that the last read() read: its words
  // then stand where they were read, without reading them again.
  bool unchangedSinceRead(const ScreenArea& area);

  // ImageMagick's `import` options (the picture's file name follows) that take the window's
  // picture as read() reads it.
  static QStringList captureOptions(const ScreenArea& area);
  // The words on such a picture (of an area with faint text, or not).
  static QList<ScreenWord> readPicture(const QString& picture, bool faintText);

  // Where the label stands: consecutive words of one line that spell the label (letters and
  // digits only, case and the spaces between words ignored).
  static std::optional<QRect> find(const QList<ScreenWord>& words, const QString& label);

  // Saves the window's picture as <folder>/<name>.png for people to look at.
  bool save(const ScreenArea& area, const QString& name);
  // Keeps a picture taken before (a recording's) there in the same way.
  bool keep(const QString& picture, const QString& name);

private:
  QString lastRead() const;  // the picture read() read

  QString pictureFolder_;
};
