// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_COMMAND_LINE_H_
#define MIRLO_HOST_WINDOWS_COMMAND_LINE_H_

#include <string>
#include <vector>

// The process's command-line arguments after the executable's name, in UTF-8.
std::vector<std::string> CommandLineArgumentsUtf8();

// Splits a command line by the system's rules and converts every argument after the first with
// ToUtf8. Empty when the line cannot be split.
std::vector<std::string> SplitCommandLineUtf8(const wchar_t* command_line);

// Converts UTF-16 to UTF-8; none, empty or invalid UTF-16 (an unpaired surrogate) gives "".
std::string ToUtf8(const wchar_t* utf16_string);

#endif  // MIRLO_HOST_WINDOWS_COMMAND_LINE_H_
