// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace harness {
namespace {

// The vector is built on the first call, not at program start, because Register runs from static
// initialisers in several test files and their order across files is not fixed. A plain global
// could still be unconstructed when the first TEST_CASE registers.
std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

// Both flags describe only the running case: RunGroup clears them before each body and reads them
// once it returns.
int g_failures_in_case = 0;
bool g_skipped = false;

}  // namespace

int Register(const char* group, const char* name, std::function<void()> body) {
  Cases().push_back({group, name, std::move(body)});
  // The count gives TEST_CASE something to initialise its static int with, which is what makes
  // registration happen before main.
  return static_cast<int>(Cases().size());
}

void ReportFailure(const char* file, int line, const std::string& what) {
  ++g_failures_in_case;
  std::printf("    %s:%d: %s\n", file, line, what.c_str());
  // Flushed at once so the message is not lost in the buffer if the case later crashes.
  std::fflush(stdout);
}

void Skip(const std::string& reason) {
  g_skipped = true;
  std::printf("    skipped: %s\n", reason.c_str());
}

int RunGroup(const std::string& group) {
  int passed = 0;
  int failed = 0;
  int skipped = 0;
  for (const Case& test_case : Cases()) {
    // `group` is a std::string, so this compares text and not pointers.
    if (group != "all" && group != test_case.group) continue;
    std::printf("[ RUN  ] %s.%s\n", test_case.group, test_case.name);
    std::fflush(stdout);
    g_failures_in_case = 0;
    g_skipped = false;
    test_case.body();
    // Failures are tested first, so a case that calls Skip and then fails a CHECK counts as
    // failed.
    if (g_failures_in_case) {
      ++failed;
      std::printf("[ FAIL ] %s.%s\n", test_case.group, test_case.name);
    } else if (g_skipped) {
      ++skipped;
      std::printf("[ SKIP ] %s.%s\n", test_case.group, test_case.name);
    } else {
      ++passed;
      std::printf("[  OK  ] %s.%s\n", test_case.group, test_case.name);
    }
    std::fflush(stdout);
  }
  // An unknown group gets its own exit code, so a mistyped name cannot pass as success; a group
  // whose cases were all skipped returns 0.
  if (passed + failed + skipped == 0) {
    std::printf("no test case in group \"%s\"\n", group.c_str());
    return 2;
  }
  std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
  std::fflush(stdout);
  return failed ? 1 : 0;
}

std::string Describe(long long value) { return std::to_string(value); }
std::string Describe(unsigned long long value) { return std::to_string(value); }
std::string Describe(long value) { return std::to_string(value); }
std::string Describe(unsigned long value) { return std::to_string(value); }
std::string Describe(int value) { return std::to_string(value); }
std::string Describe(unsigned int value) { return std::to_string(value); }
std::string Describe(bool value) { return value ? "true" : "false"; }
std::string Describe(const std::string& value) { return "\"" + value + "\""; }
// Null must be caught here, since building a std::string from a null pointer is undefined.
std::string Describe(const char* value) { return value ? Describe(std::string(value)) : "null"; }
std::string Describe(const void* value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%p", value);
  return text;
}
std::string Describe(const std::wstring& value) {
  std::string narrow;
  for (wchar_t c : value) {
    if (c >= 0x20 && c < 0x7F) {
      narrow += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04X", static_cast<unsigned>(c));
      narrow += escape;
    }
  }
  return "L\"" + narrow + "\"";
}

}  // namespace harness
