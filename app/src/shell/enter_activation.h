// SPDX-License-Identifier: GPL-3.0-or-later
// Lets Enter and Return press the focused button as Space does. Qt Quick's buttons take only
// the platform's press keys (Space here), while people who move with Tab expect Enter to act too.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickWindow>

namespace mirlo {

class EnterActivation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The window whose buttons Enter presses.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
  using QObject::QObject;

  QQuickWindow* window() const { return window_; }
  void setWindow(QQuickWindow* window);

signals:
  void windowChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPointer<QQuickWindow> window_;
};

}  // namespace mirlo
