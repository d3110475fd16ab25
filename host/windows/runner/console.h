// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_CONSOLE_H_
#define MIRLO_HOST_WINDOWS_CONSOLE_H_

// Gives the process a console of its own for diagnostic output and points standard output and
// error (the C runtime's, C++'s and the engine's) at it. Does nothing when no console can be
// allocated, for example because the process has one already.
void AttachNewConsole();

#endif  // MIRLO_HOST_WINDOWS_CONSOLE_H_
