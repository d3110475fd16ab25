// SPDX-License-Identifier: GPL-3.0-or-later
// Where MIRLO's window shows its content: "X Y WIDTH HEIGHT TITLE" of the client area of the
// host's visible window, in screen coordinates (under Wine's virtual desktop, those of the
// desktop's X window). Exit code 1 while there is no such window.
#include <windows.h>

#include <cstdio>

int wmain() {
  HWND window = FindWindowW(L"HOST_RUNNER_WIN32_WINDOW", nullptr);
  RECT client;
  POINT origin{0, 0};
  if (!window || !IsWindowVisible(window) || !GetClientRect(window, &client) || !ClientToScreen(window, &origin))
    return 1;
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, 256);
  char utf8[1024] = "";
  WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
  std::printf("%ld %ld %ld %ld %s\n", origin.x, origin.y, client.right, client.bottom, utf8);
  return 0;
}
