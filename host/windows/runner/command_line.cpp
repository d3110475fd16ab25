// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

// Turns the process's command line into UTF-8 strings: the system splits it into UTF-16 arguments,
// and each one after the first is converted on its own. An argument that cannot be converted stays
// in the list as an empty string, so later arguments keep their positions.
std::vector<std::string> CommandLineArgumentsUtf8() {
  return SplitCommandLineUtf8(GetCommandLineW());
}

std::vector<std::string> SplitCommandLineUtf8(const wchar_t* command_line) {
  int argument_count = 0;
  wchar_t** arguments = CommandLineToArgvW(command_line, &argument_count);
  if (!arguments) return {};

  std::vector<std::string> utf8_arguments;
  // The first argument is the executable's own name.
  for (int i = 1; i < argument_count; ++i) utf8_arguments.push_back(ToUtf8(arguments[i]));
  // The pointers and the strings share one block, so a single call frees them all.
  LocalFree(arguments);
  return utf8_arguments;
}

std::string ToUtf8(const wchar_t* utf16_string) {
  if (!utf16_string) return std::string();
  std::string utf8_string;
  // The length reported includes the terminating zero; invalid UTF-16 is rejected (0).
  const int target_length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string, -1,
                                                nullptr, 0, nullptr, nullptr) - 1;
  // Rejected input gives 0 - 1 = -1 and an empty string 1 - 1 = 0; both return here.
  if (target_length <= 0 || static_cast<size_t>(target_length) > utf8_string.max_size()) {
    return utf8_string;
  }
  utf8_string.resize(target_length);
  // An explicit source length leaves the terminator out, so the output fits exactly.
  const int converted_length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string,
                          static_cast<int>(wcslen(utf16_string)), utf8_string.data(),
                          target_length, nullptr, nullptr);
  if (converted_length == 0) return std::string();
  return utf8_string;
}
