// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/focus_hold.h"

#include <QtQuick/QQuickWindow>

namespace mirlo {

// Lends the keyboard focus to one item and returns it later. setHeld does both moves, keeping the
// previous item in before_ between them; setItem alone moves no focus.
void FocusHold::setItem(QQuickItem* item) {
  if (item == item_) return;
  item_ = item;
  emit itemChanged();
}

void FocusHold::setHeld(bool held) {
  if (held == held_) return;
  held_ = held;
  if (held) {
    QQuickWindow* window = item_ ? item_->window() : nullptr;
    // Read before forceActiveFocus, which changes the window's active item.
    before_ = window ? window->activeFocusItem() : nullptr;
    if (item_) item_->forceActiveFocus();
  } else {
    if (item_) item_->setFocus(false);
    if (before_ && before_->isVisible() && before_->isEnabled()) before_->forceActiveFocus();
    before_ = nullptr;
  }
  emit heldChanged();
}

}  // namespace mirlo
