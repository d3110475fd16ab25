// SPDX-License-Identifier: GPL-3.0-or-later
// ToUtf8, SplitCommandLineUtf8 and CommandLineArgumentsUtf8.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "harness.h"
#include "test_support.h"

namespace {

// Checks the conversion from UTF-16 to UTF-8 and the splitting of command lines, first on tables
// of cases and then through a real process. For the latter the parent quotes a list of arguments
// and starts the test program with them; the child prints each argument as hex between angle
// brackets, and the parent decodes that output and compares it. The surrogates are spelled as
// numbers here so that broken UTF-16 can be built at all.
const wchar_t kLoneHigh[] = {L'a', 0xD800, L'b', 0};
const wchar_t kLoneLow[] = {0xDC00, 0};
const wchar_t kTrailingHigh[] = {L'x', 0xDBFF, 0};
const wchar_t kBirdPair[] = {0xD83D, 0xDC26, 0};  // U+1F426, a valid surrogate pair

// Hex of every byte: how a child process reports its arguments, whatever the console's code page.
std::string ToHex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The unsigned type keeps bytes from 0x80 up positive, so they can index the digits: 0xC3 gives
  // 12 and 3, written "c3".
  for (unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

std::string FromHex(const std::string& hex) {
  std::string text;
  // Written as i + 1 because size() - 1 would wrap around for empty text; an odd last digit is
  // dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return text;
}

}  // namespace

// Child side of CommandLineArgumentsUtf8ThroughARealProcess.
int PrintCommandLineArgumentsAsHex() {
  for (const std::string& argument : CommandLineArgumentsUtf8()) {
    // An empty argument prints as "<>", so it still counts in the parent's list.
    std::printf("<%s>\n", ToHex(argument).c_str());
  }
  return 0;
}

TEST_CASE("text", ToUtf8ConvertsValidTextAndEmptiesInvalidUtf16) {
  const struct {
    const wchar_t* input;
    std::string expected;
  } cases[] = {
      {nullptr, ""},
      {L"", ""},
      {L"plain ascii", "plain ascii"},
      {L"na\u00EFve caf\u00E9", "na\xC3\xAFve caf\xC3\xA9"},
      {L"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {kBirdPair, "\xF0\x9F\x90\xA6"},
      {kLoneHigh, ""},
      {kLoneLow, ""},
      {kTrailingHigh, ""},
  };
  // One broken surrogate empties the whole result: the a and b around the one in kLoneHigh are
  // lost too.
  for (const auto& test : cases) CHECK_EQ(ToUtf8(test.input), test.expected);
}

TEST_CASE("text", SplitCommandLineKeepsPositionsAndEmptiesInvalidArguments) {
  const std::wstring lone_high = kLoneHigh;
  const struct {
    std::wstring command_line;
    std::vector<std::string> expected;
  } cases[] = {
      {L"mirlo.exe", {}},
      {L"\"C:\\Program Files\\MIRLO\\mirlo.exe\" --flag=\u00E9", {"--flag=\xC3\xA9"}},
      {L"mirlo.exe one \"two words\" three", {"one", "two words", "three"}},
      {L"mirlo.exe first " + lone_high + L" third", {"first", "", "third"}},
      {L"mirlo.exe " + lone_high, {""}},
      {L"mirlo.exe \"\" after-empty", {"", "after-empty"}},
      {L"mirlo.exe \"a\\\"b\" c:\\dir\\", {"a\"b", "c:\\dir\\"}},
  };
  for (const auto& test : cases) {
    CHECK_EQ(test_support::Join(SplitCommandLineUtf8(test.command_line.c_str())),
             test_support::Join(test.expected));
  }
}

TEST_CASE("text", CommandLineArgumentsUtf8ThroughARealProcess) {
  // The switch itself is expected back, since the child reports everything after the program name.
  const std::vector<std::wstring> arguments = {L"--print-arguments", L"first", kLoneHigh,
                                               L"third argument", L"\u00E9\u65E5", kBirdPair};
  std::wstring command_line = test_support::QuoteArgument(test_support::SiblingPath(L"mirlo_host_tests.exe"));
  for (const std::wstring& argument : arguments) {
    command_line += L" " + test_support::QuoteArgument(argument);
  }
  test_support::ChildProcess child(command_line);
  CHECK(child.started());
  // 999 appears when Wait yields no exit code.
  CHECK_EQ(child.Wait().value_or(999), 0ul);

  std::vector<std::string> received;
  const std::string& output = child.output();
  for (size_t start = output.find('<'); start != std::string::npos;
       start = output.find('<', start + 1)) {
    // Hex digits are never brackets, so the next '>' ends the argument: in "<6162>" it is at 5,
    // and the 4 characters from 1 decode to "ab".
    received.push_back(FromHex(output.substr(start + 1, output.find('>', start) - start - 1)));
  }
  const std::vector<std::string> expected = {"--print-arguments", "first", "", "third argument",
                                             "\xC3\xA9\xE6\x97\xA5", "\xF0\x9F\x90\xA6"};
  CHECK_EQ(test_support::Join(received), test_support::Join(expected));
}
