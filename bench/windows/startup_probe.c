// SPDX-License-Identifier: GPL-3.0-or-later
/* Starts a program and measures its start-up the way a user sees it: the time until its window
 * shows a drawn frame (the client area holds more than two colours, read from the screen every
 * 20 ms), then, once the page has settled, the process's peak working set. Closes the window with
 * WM_CLOSE and reports the exit code, on one line:
 *   first_frame_ms=N peak_working_set_kib=N exit=N
 *
 *   startup_probe.exe [NAME=VALUE ...] PROGRAM
 *
 * The variables are set for the program: under Wine, QT_* variables of the Unix side do not
 * reach it. */
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { kPollMs = 20, kSettleMs = 2000, kGiveUpMs = 60000, kExitWaitMs = 20000 };

struct Search {
  DWORD process_id;
  HWND found;
};

static BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM lparam) {
  struct Search* search = (struct Search*)lparam;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process_id || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

static HWND VisibleWindowOf(DWORD process_id) {
  struct Search search = {process_id, NULL};
  EnumWindows(FindVisibleWindow, (LPARAM)&search);
  return search.found;
}

/* Whether the window's client area, as the screen shows it, holds more than two colours: an
 * undrawn or cleared window holds one (two with a border line). */
static int IsDrawn(HWND window) {
  RECT client;
  if (!GetClientRect(window, &client)) return 0;
  const int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0) return 0;
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);

  HDC screen = GetDC(NULL);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {0};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  DWORD* pixels = NULL;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, (void**)&pixels, NULL, 0);
  int colours = 0;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY)) {
      DWORD seen[3];
      for (long i = 0, count = (long)width * height; i < count && colours < 3; ++i) {
        const DWORD pixel = pixels[i] & 0xFFFFFF;
        int known = 0;
        for (int j = 0; j < colours; ++j) known |= seen[j] == pixel;
        if (!known) seen[colours++] = pixel;
      }
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(NULL, screen);
  return colours >= 3;
}

static double MillisecondsSince(LARGE_INTEGER start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return (double)(now.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

int wmain(int argc, wchar_t** argv) {
  int first = 1;
  for (; first < argc && wcschr(argv[first], L'='); ++first) {
    wchar_t* separator = wcschr(argv[first], L'=');
    *separator = L'\0';
    SetEnvironmentVariableW(argv[first], separator + 1);
  }
  if (first != argc - 1) {
    fwprintf(stderr, L"usage: startup_probe.exe [NAME=VALUE ...] PROGRAM\n");
    return 2;
  }

  STARTUPINFOW startup = {sizeof(startup)};
  PROCESS_INFORMATION process;
  LARGE_INTEGER started;
  QueryPerformanceCounter(&started);
  if (!CreateProcessW(argv[first], NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fwprintf(stderr, L"cannot start %ls: error %lu\n", argv[first], GetLastError());
    return 1;
  }

  HWND window = NULL;
  double first_frame_ms = -1;
  while (MillisecondsSince(started) < kGiveUpMs &&
         WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT) {
    if (!window) window = VisibleWindowOf(process.dwProcessId);
    if (window && IsDrawn(window)) {
      first_frame_ms = MillisecondsSince(started);
      break;
    }
  }

  SIZE_T peak_kib = 0;
  DWORD exit_code = STILL_ACTIVE;
  if (first_frame_ms >= 0) {
    Sleep(kSettleMs);
    PROCESS_MEMORY_COUNTERS memory = {sizeof(memory)};
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory)))
      peak_kib = memory.PeakWorkingSetSize / 1024;
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(process.hProcess, kExitWaitMs) == WAIT_TIMEOUT)
    TerminateProcess(process.hProcess, 255);
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  printf("first_frame_ms=%.0f peak_working_set_kib=%lu exit=%lu\n", first_frame_ms,
         (unsigned long)peak_kib, (unsigned long)exit_code);
  return first_frame_ms >= 0 && exit_code == 0 ? 0 : 1;
}
