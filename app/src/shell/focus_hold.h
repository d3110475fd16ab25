// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the keyboard focus on one item while it blocks the window (the loading indicator takes
// every key) and then gives it back to the item that had it, so that a page's field or button
// keeps taking keys after the overlay has closed.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace mirlo {

class FocusHold : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The item that takes the focus while held.
  Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
  Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)

public:
  using QObject::QObject;

  QQuickItem* item() const { return item_; }
  void setItem(QQuickItem* item);
  bool held() const { return held_; }
  // Taking the hold remembers the window's focused item; releasing it gives the focus back to
  // that item while it is still shown and enabled.
  void setHeld(bool held);

signals:
  void itemChanged();
  void heldChanged();

private:
  QPointer<QQuickItem> item_;
  QPointer<QQuickItem> before_;
  bool held_ = false;
};

}  // namespace mirlo
