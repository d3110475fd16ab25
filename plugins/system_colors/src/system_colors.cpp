// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/plugins/system_colors.h>

namespace mirlo::plugins {

void SystemColors::update(bool dark) {
  // Without answered_, a first report of false would equal the default and go unannounced.
  if (answered_ && dark == dark_)
    return;
  answered_ = true;
  dark_ = dark;
  emit darkChanged(dark);
}

}  // namespace mirlo::plugins
