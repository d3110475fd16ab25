// SPDX-License-Identifier: GPL-3.0-or-later
#include "console.h"

#include <io.h>
#include <mirlo/engine.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

// Allocates a console and reopens stdout and stderr on it before the C++ streams and the engine
// are told to resynchronise.
void AttachNewConsole() {
  if (!AllocConsole()) return;

  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  MirloEngineResyncOutputStreams();
}
