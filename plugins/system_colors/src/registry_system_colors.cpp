// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry_system_colors.h"

namespace mirlo::plugins {

RegistrySystemColors::RegistrySystemColors() { readRegistry(); }

void RegistrySystemColors::readRegistry() {
  DWORD value = 1;
  DWORD size = sizeof value;
  // Without the value (older systems) the applications' theme is light.
  if (RegGetValueW(HKEY_CURRENT_USER,
                   L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    value = 1;
  update(value == 0);
}

int RegistrySystemColors::handleTopLevelMessage(HWND, UINT message, WPARAM, LPARAM lparam,
                                                void* self, LRESULT*) {
  if (message == WM_SETTINGCHANGE && lparam &&
      lstrcmpW(reinterpret_cast<LPCWSTR>(lparam), L"ImmersiveColorSet") == 0)
    static_cast<RegistrySystemColors*>(self)->readRegistry();
  return 0;  // the window's own handling still runs
}

}  // namespace mirlo::plugins
