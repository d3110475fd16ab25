// SPDX-License-Identifier: GPL-3.0-or-later
// How a change of the preferred display languages reaches the application on Windows.
#pragma once

#include <windows.h>

namespace mirlo {

// Windows announces a change of the international settings (WM_SETTINGCHANGE "intl") to
// top-level windows only, and the top-level window is the host's, not one of Qt's: the
// application registers this function with the engine as a top-level window message delegate,
// and it has the system source read the preferred languages again. It never claims a message.
int preferredLocalesWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                  void* userData, LRESULT* result);

}  // namespace mirlo
