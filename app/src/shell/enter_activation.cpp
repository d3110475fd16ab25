// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/enter_activation.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>

namespace mirlo {
namespace {

// Makes Enter and Return act as Space on a focused Qt Quick button. setWindow moves this object's
// event filter from the old window to the new one, and eventFilter then sees each key event before
// the window does. An event that passes its checks is swallowed and sent again as Space; the rest
// go through untouched.
bool isEnter(const QKeyEvent& key) {
  // The keypad's Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter or
  // Shift+Return still fails the test.
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void EnterActivation::setWindow(QQuickWindow* window) {
  if (window == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
  emit windowChanged();
}

bool EnterActivation::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  QQuickItem* focus = window_->activeFocusItem();
  if (!isEnter(*key) || !focus || !focus->inherits("QQuickAbstractButton")) return false;
  // The button sees the press key it knows, with the same press, release and repeat.
  QKeyEvent space(key->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
  // This event comes back through the same filter, where isEnter rejects Space, so the nested call
  // ends there.
  QCoreApplication::sendEvent(window_, &space);
  return true;
}

}  // namespace mirlo
