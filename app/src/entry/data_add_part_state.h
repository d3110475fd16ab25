// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form's state: stroke, kind, distance and day of a swim, and the lap grid of
// [minutes, seconds, hundredths] texts for every 50 m.
//
// The lap grid keeps 30 rows while the form is open, whatever distance is chosen; a lap field
// that is made again (scrolled back into view, or shown again after the distance changed)
// starts with the text the grid holds for it. Fields are checked only when the add button is
// pressed, and only those that exist at that moment (the page reports them): an empty minutes
// field is marked, an empty seconds or hundredths field says "Please enter some text".
//
// An import fills the form (fill()): the day, the stroke and the distance when it has ones the
// form offers, and the lap grid, every row past the import's emptied. When it has no stroke or
// distance the form offers, the form keeps its own and says so until the swimmer picks one.
//
// Submit, behind the overlay's loading mask:
//   1. each lap of the chosen distance is read as seconds, 5 s apart; then 2 s more
//   2. the page is asked to close; the body carries the whole grid
//   3. a freshly refreshed ID token, then postUserRecords
//   4. "Success": the success toast, nothing else. Anything else (an empty lap text, no user,
//      no token, a refusal, no answer): after 2 s the error toast, then the callback. A lap
//      that cannot be read leaves the page open with its texts.
#pragma once

#include "entry/add_body.h"
#include "entry/entry_fill.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace mirlo {

class Backend;

class DataAddPartState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The home controller's re-render, a function without arguments.
  Q_PROPERTY(QJSValue callback READ callback WRITE setCallback NOTIFY callbackChanged)
  Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY styleChanged)
  Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
  Q_PROPERTY(QString distance READ distance WRITE setDistance NOTIFY distanceChanged)
  // Lap cells shown for the distance, at most the grid's 30 rows.
  Q_PROPERTY(int lapCount READ lapCount NOTIFY distanceChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
  Q_PROPERTY(int year READ year NOTIFY dateChanged)
  Q_PROPERTY(int month READ month NOTIFY dateChanged)
  Q_PROPERTY(int day READ day NOTIFY dateChanged)
  // The drop-downs' entries: maps of "text" and "value", in the current language when the
  // form was made.
  Q_PROPERTY(QVariantList styleItems READ styleItems CONSTANT)
  Q_PROPERTY(QVariantList typeItems READ typeItems CONSTANT)
  Q_PROPERTY(QVariantList distanceItems READ distanceItems CONSTANT)
  // The date wheels: month names in the toolkit's current language, and the years that can be
  // picked.
  Q_PROPERTY(QStringList monthNames READ monthNames NOTIFY monthNamesChanged)
  Q_PROPERTY(int firstYear READ firstYear CONSTANT)
  Q_PROPERTY(int lastYear READ lastYear CONSTANT)
  // Per lap field (lap × 3 + part): marked wrong by the last check, and its message.
  Q_PROPERTY(QList<bool> invalidFields READ invalidFields NOTIFY marksChanged)
  Q_PROPERTY(QStringList fieldMessages READ fieldMessages NOTIFY marksChanged)
  Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
  // The last import had no stroke or no distance the form offers (the swim's metres): the
  // swimmer is to pick one.
  Q_PROPERTY(bool strokeLeft READ strokeLeft NOTIFY importNotesChanged)
  Q_PROPERTY(bool distanceLeft READ distanceLeft NOTIFY importNotesChanged)
  Q_PROPERTY(int importedMetres READ importedMetres NOTIFY importNotesChanged)
  // Where the import's file dialog starts: the downloads folder, where a watch's files land
  // from its maker's site; the home folder when there is none.
  Q_PROPERTY(QUrl importFolder READ importFolder CONSTANT)

public:
  enum Part { Minutes, Seconds, Hundredths };
  Q_ENUM(Part)

  static constexpr char kEmptyFieldMessage[] = "Please enter some text";
  static constexpr std::chrono::milliseconds kLapWait{5000};
  static constexpr std::chrono::milliseconds kCloseWait{2000};
  static constexpr std::chrono::milliseconds kErrorWait{2000};
  static inline const QDate kFirstDay{2000, 1, 1};
  static inline const QDate kLastDay{2101, 1, 1};

  // The process's backend; the session's current user.
  explicit DataAddPartState(QObject* parent = nullptr);
  explicit DataAddPartState(Backend& backend, QObject* parent = nullptr);

  QJSValue callback() const { return callbackValue_; }
  void setCallback(const QJSValue& callback);
  void setCallback(std::function<void()> callback);

  QString style() const { return entry_.style; }
  void setStyle(const QString& style);
  QString type() const { return entry_.type; }
  void setType(const QString& type);
  QString distance() const { return entry_.distance; }
  void setDistance(const QString& distance);
  int lapCount() const;
  QString dateText() const;
  int year() const { return entry_.date.year(); }
  int month() const { return entry_.date.month(); }
  int day() const { return entry_.date.day(); }
  QVariantList styleItems() const { return styleItems_; }
  QVariantList typeItems() const { return typeItems_; }
  QVariantList distanceItems() const { return distanceItems_; }
  QStringList monthNames() const;
  int firstYear() const { return kFirstDay.year(); }
  int lastYear() const { return kLastDay.year(); }
  QList<bool> invalidFields() const;
  QStringList fieldMessages() const;
  bool submitting() const { return submitting_; }
  const QList<double>& lapSeconds() const { return lapSeconds_; }
  bool strokeLeft() const { return strokeLeft_; }
  bool distanceLeft() const { return distanceLeft_; }
  int importedMetres() const { return importedMetres_; }
  static QUrl importFolder();

  // The date wheels moved: the day, kept between 2000/01/01 and 2101/01/01 and within its
  // month (31 February is the month's last day).
  Q_INVOKABLE void pickDate(int year, int month, int day);

  // What the grid holds for a field, and a field's typed text.
  Q_INVOKABLE QString lapText(int lap, int part) const;
  Q_INVOKABLE void setLapText(int lap, int part, const QString& text);
  // The page made or dropped a lap field.
  Q_INVOKABLE void fieldShown(int lap, int part);
  Q_INVOKABLE void fieldGone(int lap, int part);

  // What an import found; the lap fields show the grid again (lapGridFilled), unmarked.
  void fill(const EntryFill& fill);

  // The add button. Ignored while a submit runs.
  Q_INVOKABLE void submit();

  // The language changed while the form is open: the month names follow the toolkit's texts.
  Q_INVOKABLE void retranslate() { emit monthNamesChanged(); }

signals:
  void callbackChanged();
  void styleChanged();
  void typeChanged();
  void distanceChanged();
  void dateChanged();
  void monthNamesChanged();
  void marksChanged();
  void submittingChanged();
  void importNotesChanged();
  void lapGridFilled();
  // The submit has read the laps: the page should close.
  void closeRequested();

private:
  // Marks the shown fields that are empty; true when none is.
  bool validate();
  QCoro::Task<> send();
  void setSubmitting(bool submitting);

  Backend& backend_;
  QJSValue callbackValue_;
  std::function<void()> callback_;
  RecordEntry entry_;
  QList<double> lapSeconds_;
  QVariantList styleItems_, typeItems_, distanceItems_;
  QSet<int> shownFields_;   // lap × 3 + part
  QSet<int> markedFields_;  // shown fields that the last check found empty
  bool submitting_ = false;
  bool strokeLeft_ = false;
  bool distanceLeft_ = false;
  int importedMetres_ = 0;
};

}  // namespace mirlo
