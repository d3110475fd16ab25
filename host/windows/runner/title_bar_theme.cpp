// SPDX-License-Identifier: GPL-3.0-or-later
#include "title_bar_theme.h"

#include <dwmapi.h>

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers (mingw-w64's among them) do not name it.
constexpr DWORD kUseImmersiveDarkModeAttribute = 20;

constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kAppsUseLightThemeValue[] = L"AppsUseLightTheme";

// Process-wide, so a replacement affects every later ApplyTitleBarTheme call until the previous
// setter is put back.
WindowAttributeSetter g_set_window_attribute = DwmSetWindowAttribute;

}  // namespace

void ApplyTitleBarTheme(HWND window) {
  DWORD apps_use_light_theme = 0;
  // Goes in as the buffer's size in bytes; a value of another type than DWORD fails the call
  // instead of being converted.
  DWORD value_size = sizeof(apps_use_light_theme);
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue, RRF_RT_REG_DWORD,
                   nullptr, &apps_use_light_theme, &value_size);
  if (status != ERROR_SUCCESS) return;  // keep the system's default title bar

  // The registry value means "light", the attribute means "dark", hence the inversion: 0 gives
  // TRUE, 1 gives FALSE.
  const BOOL use_dark_mode = apps_use_light_theme == 0;
  g_set_window_attribute(window, kUseImmersiveDarkModeAttribute, &use_dark_mode,
                         sizeof(use_dark_mode));
}

WindowAttributeSetter ReplaceWindowAttributeSetterForTesting(WindowAttributeSetter setter) {
  // Returned so that a test can restore it afterwards.
  WindowAttributeSetter previous = g_set_window_attribute;
  g_set_window_attribute = setter;
  return previous;
}
