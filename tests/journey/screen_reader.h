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

struct ScreenWord {
  QString text;
  QRect box;    // in the window's pixels
  int line;     // words of one line share it
};

class ScreenReader {
public:
  explicit ScreenReader(QString pictureFolder) : pictureFolder_(std::move(pictureFolder)) {}

  // The words on the window now. Empty when the window cannot be captured.
  QList<ScreenWord> read(quint32 window);
  // Whether the window shows, pixel for pixel, the picture that the last read() read: its words
  // then stand where they were read, without reading them again.
  bool unchangedSinceRead(quint32 window);

  // ImageMagick's `import` options (the picture's file name follows) that take the window's
  // picture as read() reads it.
  static QStringList captureOptions(quint32 window);
  // The words on such a picture.
  static QList<ScreenWord> readPicture(const QString& picture);

  // Where the label stands: consecutive words of one line that spell the label (letters and
  // digits only, case and the spaces between words ignored).
  static std::optional<QRect> find(const QList<ScreenWord>& words, const QString& label);

  // Saves the window's picture as <folder>/<name>.png for people to look at.
  bool save(quint32 window, const QString& name);
  // Keeps a picture taken before (a recording's) there in the same way.
  bool keep(const QString& picture, const QString& name);

private:
  QString lastRead() const;  // the picture read() read

  QString pictureFolder_;
};
