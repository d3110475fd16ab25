// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "command_line.h"
#include "console.h"
#include "engine_project.h"
#include "host_window.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  // Diagnostics reach the console the program was started from; under a debugger, a new one.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AttachNewConsole();

  // For plug-ins that use COM on this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  EngineProject project("data");
  project.set_entry_arguments(CommandLineArgumentsUtf8());

  auto window = std::make_unique<HostWindow>(project);
  if (!window->Open(L"MIRLO", Win32Window::Point{10, 10}, Win32Window::Size{1280, 720})) {
    window.reset();
    return EXIT_FAILURE;
  }
  window->SetQuitWhenClosed(true);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  CoUninitialize();
  window.reset();
  return EXIT_SUCCESS;
}
