// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_TESTS_TEST_SUPPORT_H_
#define MIRLO_HOST_WINDOWS_TESTS_TEST_SUPPORT_H_

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A file beside the test executable.
std::wstring SiblingPath(const std::wstring& file_name);

bool RunningUnderWine();

// Waits up to `timeout_ms` for `done`, handling this thread's messages meanwhile.
bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms = 5000);

std::string Join(const std::vector<std::string>& parts);

// Sets a registry value for the life of the object and puts the old one (or its absence) back.
class ScopedRegistryValue {
 public:
  ScopedRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);
  ~ScopedRegistryValue();
  ScopedRegistryValue(const ScopedRegistryValue&) = delete;
  ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

  bool SetDword(DWORD value);
  bool SetString(const std::wstring& value);
  bool Remove();

 private:
  HKEY root_;
  std::wstring key_;
  std::wstring name_;
  bool existed_ = false;
  DWORD type_ = 0;
  std::vector<BYTE> data_;
};

// Sets an environment variable (inherited by child processes) for the life of the object.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value);
  ~ScopedEnvironmentVariable();

 private:
  std::wstring name_;
  std::optional<std::wstring> previous_;
};

// A child process with its standard output and error captured.
class ChildProcess {
 public:
  struct Options {
    std::optional<WORD> show_command;  // STARTUPINFO's wShowWindow, when given
    DWORD creation_flags = 0;
    std::wstring working_directory;  // the parent's when empty
  };

  ChildProcess(const std::wstring& command_line, const Options& options);
  ChildProcess(const std::wstring& command_line) : ChildProcess(command_line, Options{}) {}
  ~ChildProcess();  // ends the process if it still runs

  bool started() const { return started_; }
  DWORD id() const { return information_.dwProcessId; }
  // The exit code, or nothing if the process did not end in time.
  std::optional<DWORD> Wait(DWORD timeout_ms = 15000);
  // Both valid after Wait returned an exit code; line ends are "\n".
  const std::string& output() const { return output_; }
  const std::string& error() const { return error_; }

 private:
  bool started_ = false;
  PROCESS_INFORMATION information_ = {};
  std::string output_;
  std::string error_;
  std::thread output_reader_;
  std::thread error_reader_;
};

// Quotes one argument for a command line by the rules CommandLineToArgvW undoes.
std::wstring QuoteArgument(const std::wstring& argument);

// The host's top-level window of the given process (any process for 0), hidden or not.
HWND FindHostWindow(DWORD process_id);

}  // namespace test_support

#endif  // MIRLO_HOST_WINDOWS_TESTS_TEST_SUPPORT_H_
