// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_TESTS_HARNESS_H_
#define MIRLO_HOST_WINDOWS_TESTS_HARNESS_H_

// A small test harness for the Win32 host's tests: cases are registered by group, a failed
// check reports its place and the case goes on; the run ends with "N passed, N failed".

#include <functional>
#include <string>

namespace harness {

struct Case {
  const char* group;
  const char* name;
  std::function<void()> body;
};

int Register(const char* group, const char* name, std::function<void()> body);

// Runs the cases of one group (all groups for "all"); returns the process's exit code.
int RunGroup(const std::string& group);

void ReportFailure(const char* file, int line, const std::string& what);
// Marks the running case as skipped (it still runs to its end).
void Skip(const std::string& reason);

std::string Describe(long long value);
std::string Describe(unsigned long long value);
std::string Describe(long value);
std::string Describe(unsigned long value);
std::string Describe(int value);
std::string Describe(unsigned int value);
std::string Describe(bool value);
std::string Describe(const std::string& value);
std::string Describe(const char* value);
std::string Describe(const std::wstring& value);
std::string Describe(const void* value);

}  // namespace harness

#define HARNESS_JOIN2(a, b) a##b
#define HARNESS_JOIN(a, b) HARNESS_JOIN2(a, b)

// TEST_CASE(group, name) { body }
#define TEST_CASE(group, name)                                                        \
  static void HARNESS_JOIN(TestCase_, name)();                                        \
  static const int HARNESS_JOIN(registered_, name) =                                  \
      harness::Register(group, #name, HARNESS_JOIN(TestCase_, name));                 \
  static void HARNESS_JOIN(TestCase_, name)()

#define CHECK(condition)                                                              \
  do {                                                                                \
    if (!(condition)) harness::ReportFailure(__FILE__, __LINE__, "CHECK(" #condition ")"); \
  } while (0)

#define CHECK_EQ(actual, expected)                                                    \
  do {                                                                                \
    const auto& actual_value = (actual);                                              \
    const auto& expected_value = (expected);                                          \
    if (!(actual_value == expected_value)) {                                          \
      harness::ReportFailure(__FILE__, __LINE__,                                      \
                             #actual " is " + harness::Describe(actual_value) +       \
                                 ", expected " + harness::Describe(expected_value));  \
    }                                                                                 \
  } while (0)

#endif  // MIRLO_HOST_WINDOWS_TESTS_HARNESS_H_
