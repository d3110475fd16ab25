// SPDX-License-Identifier: GPL-3.0-or-later
// Test double of the system colour reader plug-in: reports whatever the test sets.
#pragma once

#include <mirlo/plugins/system_colors.h>

namespace mirlo::plugins {

class FakeSystemColors : public SystemColors {
  Q_OBJECT
public:
  using SystemColors::SystemColors;
  // As if the system switched to dark (true) or light (false) colours.
  void set(bool dark) { update(dark); }
};

}  // namespace mirlo::plugins
