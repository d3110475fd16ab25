// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the registry value AppsUseLightTheme (0 = dark), read at start and again when the
// system broadcasts WM_SETTINGCHANGE for "ImmersiveColorSet" to top-level windows.
#pragma once

#include <mirlo/plugins/system_colors.h>

#include <windows.h>

namespace mirlo::plugins {

class RegistrySystemColors : public SystemColors {
  Q_OBJECT

public:
  RegistrySystemColors();

  // A top-level window message delegate (see MirloPluginRegistrarAddTopLevelWindowProcDelegate).
  static int handleTopLevelMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                   void* self, LRESULT* result);

private:
  void readRegistry();
};

}  // namespace mirlo::plugins
