// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_TITLE_BAR_THEME_H_
#define MIRLO_HOST_WINDOWS_TITLE_BAR_THEME_H_

#include <windows.h>

// Makes the window's title bar dark when the user's apps use the dark theme
// ("AppsUseLightTheme" is 0), light when it is 1; leaves it alone when the value is unreadable.
void ApplyTitleBarTheme(HWND window);

// The desktop window manager's attribute setter (DwmSetWindowAttribute's shape).
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// Replaces the attribute setter that ApplyTitleBarTheme calls and returns the previous one.
// Tests record the calls this way: the attribute's effect is not observable on every system.
WindowAttributeSetter ReplaceWindowAttributeSetterForTesting(WindowAttributeSetter setter);

#endif  // MIRLO_HOST_WINDOWS_TITLE_BAR_THEME_H_
