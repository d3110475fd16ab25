// SPDX-License-Identifier: GPL-3.0-or-later
// The pages the home controller shows that other parts of the application provide. Each slot
// is the address of a QML page in the Mirlo module; the controller hands it exactly one
// callback as an initial property and nothing else:
//   signIn    fills the window          property var seeUser   (function(bool))
//   settings  pushed as a full-screen   property var seeUser   (function(bool)); closes itself
//             dialog                                           with StackView.view.pop()
//   entry     pushed as a page          property var callback  (function()); closes itself
//   personal  body of bottom item 0     property TabSelection tabs (the shared kind tabs)
// The shell's tests put pages of their own in the slots.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace mirlo {

class HomeSlots : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QUrl signIn READ signIn WRITE setSignIn NOTIFY changed)
  Q_PROPERTY(QUrl settings READ settings WRITE setSettings NOTIFY changed)
  Q_PROPERTY(QUrl entry READ entry WRITE setEntry NOTIFY changed)
  Q_PROPERTY(QUrl personal READ personal WRITE setPersonal NOTIFY changed)

public:
  static HomeSlots& instance();
  static HomeSlots* create(QQmlEngine*, QJSEngine*);

  QUrl signIn() const { return signIn_; }
  QUrl settings() const { return settings_; }
  QUrl entry() const { return entry_; }
  QUrl personal() const { return personal_; }
  void setSignIn(const QUrl& page);
  void setSettings(const QUrl& page);
  void setEntry(const QUrl& page);
  void setPersonal(const QUrl& page);

  // Puts every slot back to its page in the module (tests that replaced pages).
  void restoreDefaults();

signals:
  void changed();

private:
  HomeSlots();
  void set(QUrl& slot, const QUrl& page);

  QUrl signIn_, settings_, entry_, personal_;
};

}  // namespace mirlo
