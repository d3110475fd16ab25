// SPDX-License-Identifier: GPL-3.0-or-later
// The personal page's state: the signed-in user's swims from the record service in three tabs
// (race, practice, other; newest first). The page asks the identity platform for the user's ID
// token and, with it at hand, announces the user to the record service (newUser, not awaited,
// answer ignored). The records are loaded on creation and on every reload; either request keeps
// its last outcome on screen while a newer one runs.
//
//   token       records            display
//   no outcome  any                Progress (also while nobody is signed in)
//   failed      any                TokenError ("Pleease check your internet collection.")
//   a token     no outcome         Progress
//   a token     failed, or not     RecordsError (pull or the retry control reloads)
//               a list answer
//   a token     a list answer      Lists
#pragma once

#include "shell/pending_result.h"
#include "records/record_list_model.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

class Backend;

class UserHomePageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Display display READ display NOTIFY displayChanged)
  Q_PROPERTY(mirlo::PendingResult* userRecords READ userRecords CONSTANT)
  Q_PROPERTY(mirlo::RecordListModel* race READ race CONSTANT)
  Q_PROPERTY(mirlo::RecordListModel* practice READ practice CONSTANT)
  Q_PROPERTY(mirlo::RecordListModel* other READ other CONSTANT)
  Q_PROPERTY(QString connectionErrorText READ connectionErrorText CONSTANT)

public:
  enum class Display { Progress, TokenError, RecordsError, Lists };
  Q_ENUM(Display)

  static constexpr char kConnectionErrorText[] = "Pleease check your internet collection.";

  // The process's backend; the session's current user.
  explicit UserHomePageState(QObject* parent = nullptr);
  explicit UserHomePageState(Backend& backend, QObject* parent = nullptr);

  Display display() const { return display_; }
  PendingResult* userRecords() { return &getUserRecord_; }
  RecordListModel* race() { return &race_; }
  RecordListModel* practice() { return &practice_; }
  RecordListModel* other() { return &other_; }
  static QString connectionErrorText() { return QString::fromLatin1(kConnectionErrorText); }

  // Pull-to-refresh and the retry control: a new records request and a fresh token; newUser
  // goes out at once with the token held and again with the fresh one.
  Q_INVOKABLE void reload();

signals:
  void displayChanged();

private:
  void requestToken();
  void announce(const QVariant& token);
  void showRecords();
  void updateDisplay();

  Backend& backend_;
  PendingResult idTokenResult_;
  PendingResult getUserRecord_;
  RecordListModel race_, practice_, other_;
  Display display_ = Display::Progress;
};

}  // namespace mirlo
