// SPDX-License-Identifier: GPL-3.0-or-later
// After the host gave the process a new console, the engine's C runtime still holds the old
// standard streams (on Windows the engine may use another runtime than the host's).
#include <mirlo/engine.h>

#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <io.h>
#endif

extern "C" void MirloEngineResyncOutputStreams(void) {
#if defined(_WIN32)
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout))
    _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr))
    _dup2(_fileno(stdout), 2);
#else
  // Descriptors 1 and 2 are shared with the host; only buffered output and error flags remain.
  std::fflush(stdout);
  std::fflush(stderr);
  std::clearerr(stdout);
  std::clearerr(stderr);
#endif
  std::ios::sync_with_stdio();
}
