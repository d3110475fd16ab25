// SPDX-License-Identifier: GPL-3.0-or-later
// The import page's state: a watch's FIT file read as a pool swim beside the window, its
// intervals listed (day, stroke, distance, time), the lengths of the chosen one with the ones
// that cannot be right marked, the swimmer's corrections (merge, split, stroke) with one undo
// stack for all of them, and the entry form filled from the chosen interval. A file that cannot
// be imported gives a message instead. Texts are in the current language; retranslate() reads
// them again.
#pragma once

#include "entry/data_add_part_state.h"
#include "fit_import/prepared_swim.h"

#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace mirlo {

class FitImportState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Setting it starts reading the file; a file set while another is read replaces it.
  Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
  Q_PROPERTY(QString fileName READ fileName NOTIFY fileChanged)
  // The file is being read: the lists are empty until it is done.
  Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
  // Why the file cannot be imported; empty when it can.
  Q_PROPERTY(QString problem READ problem NOTIFY textsChanged)
  // The pool of the file's intervals ("25 m"; both when it holds swims in each).
  Q_PROPERTY(QString poolText READ poolText NOTIFY lengthsChanged)
  // One map per interval: "number", "date", "stroke", "distance", "time", "doubtful" (a length
  // of it is marked).
  Q_PROPERTY(QVariantList intervals READ intervals NOTIFY lengthsChanged)
  // The chosen interval; -1 before one is chosen.
  Q_PROPERTY(int intervalIndex READ intervalIndex WRITE setIntervalIndex NOTIFY intervalChanged)
  // The chosen interval's lengths, one map each: "number", "time", "strokes", "stroke",
  // "strokeValue" (a value of strokeItems), "doubt" (why it is marked; empty when it is not).
  Q_PROPERTY(QVariantList lengths READ lengths NOTIFY lengthsChanged)
  // The elapsed time at every 50 m that "Use this swim" fills in.
  Q_PROPERTY(QString splitsText READ splitsText NOTIFY lengthsChanged)
  // The strokes a length can be set to: maps of "text" and "value".
  Q_PROPERTY(QVariantList strokeItems READ strokeItems NOTIFY textsChanged)
  Q_PROPERTY(bool canUndo READ canUndo NOTIFY lengthsChanged)

public:
  explicit FitImportState(QObject* parent = nullptr);

  QUrl file() const { return file_; }
  void setFile(const QUrl& file);
  QString fileName() const { return file_.fileName(); }
  bool reading() const { return reading_; }
  QString problem() const;
  QString poolText() const;
  QVariantList intervals() const { return intervals_; }
  int intervalIndex() const { return intervalIndex_; }
  void setIntervalIndex(int index);
  QVariantList lengths() const { return lengths_; }
  QString splitsText() const;
  QVariantList strokeItems() const;
  bool canUndo() const { return !undo_.empty(); }

  // Corrections of the chosen interval's length at index (a value of strokeItems for the
  // stroke); each is undone by one undo().
  Q_INVOKABLE void mergeWithNext(int length);
  Q_INVOKABLE void splitInTwo(int length);
  Q_INVOKABLE void setStroke(int length, int stroke);
  // Steps back the last correction, of whichever interval, and chooses that interval.
  Q_INVOKABLE void undo();
  // Fills the form from the chosen interval.
  Q_INVOKABLE void use(mirlo::DataAddPartState* form) const;
  // The language changed: every text is read again.
  Q_INVOKABLE void retranslate();

signals:
  void fileChanged();
  void readingChanged();
  void textsChanged();
  void intervalChanged();
  void lengthsChanged();

private:
  struct Edit {
    int interval;
    std::vector<SwimLength> before;
  };
  const SwimInterval* chosen() const;
  void take(PreparedSwim prepared);
  // The interval's lengths replaced: its marks found again, its row and the lengths shown.
  void replaceLengths(int interval, std::vector<SwimLength> lengths);
  void edit(std::vector<SwimLength> after);
  QVariantMap intervalRow(int interval) const;
  void showIntervals();
  void showLengths();

  QUrl file_;
  bool reading_ = false;
  QFutureWatcher<PreparedSwim> read_;
  PreparedSwim swim_;
  int intervalIndex_ = -1;
  std::vector<Edit> undo_;
  // What the page shows, made again only when it changes.
  QVariantList intervals_;
  QVariantList lengths_;
};

}  // namespace mirlo
