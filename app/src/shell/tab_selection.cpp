// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/tab_selection.h"

namespace mirlo {

// Accepts 0 to 2 and ignores other values; selecting the current tab again emits nothing.
void TabSelection::setIndex(int index) {
  if (index < 0 || index >= kCount || index == index_) return;
  index_ = index;
  emit indexChanged();
}

}  // namespace mirlo
