// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a wheel of the date sheet (a Tumbler, which does not turn a row per notch by itself: a
// wrapping one leaves the mouse wheel alone, one with ends would scroll by pixels) one row for
// every notch of the mouse wheel: a notch is 120 eighths of a degree, finer wheels and touchpads
// add up to one. Rolling towards the user shows the next entry, as a list scrolls down; a wheel
// with ends stops at them.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace mirlo {

class WheelNotches : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The wheel turned.
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
  static constexpr int kNotch = 120;

  using QObject::QObject;

  QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);

  // The mouse wheel turned over the wheel by angleDelta eighths of a degree (positive away from
  // the user).
  Q_INVOKABLE void rotate(int angleDelta);

signals:
  void targetChanged();

private:
  QPointer<QQuickItem> target_;
  int pending_ = 0;  // eighths of a degree short of a row, turned the same way as the last
};

}  // namespace mirlo
