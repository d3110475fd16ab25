#include <mirlo/plugins/system_colors.h>

namespace mirlo::plugins {

void SystemColors::update(bool dark) {
  if (dark == dark_)
    return;
  dark_ = dark;
  emit darkChanged(dark);
}

}  // namespace mirlo::plugins
