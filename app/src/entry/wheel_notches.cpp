// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/wheel_notches.h"

#include <cstdlib>

namespace mirlo {
namespace {

// The view that turns inside a Tumbler: its content item or an item below it.
QQuickItem* viewOf(QQuickItem* item) {
  if (item->metaObject()->indexOfMethod("incrementCurrentIndex()") >= 0) return item;
  const QList<QQuickItem*> children = item->childItems();
  for (QQuickItem* child : children)
    if (QQuickItem* view = viewOf(child)) return view;
  return nullptr;
}

}  // namespace

void WheelNotches::setTarget(QQuickItem* target) {
  if (target_ == target) return;
  target_ = target;
  pending_ = 0;
  emit targetChanged();
}

void WheelNotches::rotate(int angleDelta) {
  // A turn the other way starts afresh.
  if ((pending_ < 0) != (angleDelta < 0)) pending_ = 0;
  pending_ += angleDelta;
  const int rows = pending_ / kNotch;
  pending_ -= rows * kNotch;
  QQuickItem* view = target_ ? viewOf(target_) : nullptr;
  if (!view) return;
  // Row by row through the view, as the Tumbler turns for Up and Down: each row says which way
  // it goes, so a wrapping wheel never turns the long way round.
  for (int row = 0; row < std::abs(rows); ++row)
    QMetaObject::invokeMethod(view, rows < 0 ? "incrementCurrentIndex" : "decrementCurrentIndex");
}

}  // namespace mirlo
