// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include "window_class_registry.h"

namespace test_support {

std::wstring SiblingPath(const std::wstring& file_name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory(path, length);
  return directory.substr(0, directory.find_last_of(L"\\/") + 1) + file_name;
}

// Wine's ntdll exports this function and the one in Windows does not, so its presence tells them
// apart.
bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// `done` is tested before the deadline, so a condition that already holds succeeds even with a
// timeout of 0. Messages are dispatched between polls because the condition may depend on windows
// or timers of this very thread, which a plain sleep would stall.
bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
  return true;
}

// Gives one comparable line: two parts a and b become ["a", "b"], and an empty list becomes [].
std::string Join(const std::vector<std::string>& parts) {
  std::string joined = "[";
  for (size_t i = 0; i < parts.size(); ++i) joined += (i ? ", \"" : "\"") + parts[i] + "\"";
  return joined + "]";
}

// Only takes the snapshot; the registry changes when a setter or Remove is called. The first query
// finds whether there is a value and how much room to reserve, the second fetches its bytes.
ScopedRegistryValue::ScopedRegistryValue(HKEY root, const std::wstring& key,
                                         const std::wstring& name)
    : root_(root), key_(key), name_(name) {
  DWORD size = 0;
  if (RegGetValueW(root_, key_.c_str(), name_.c_str(), RRF_RT_ANY, &type_, nullptr, &size) ==
      ERROR_SUCCESS) {
    data_.resize(size);
    // RRF_NOEXPAND keeps the %NAME% references of an expandable string as they are, so the
    // destructor writes back the raw text and not its expansion.
    existed_ = RegGetValueW(root_, key_.c_str(), name_.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type_,
                            data_.data(), &size) == ERROR_SUCCESS;
    // The second query set `size` to the bytes it delivered, so the buffer is trimmed to what has
    // to be restored.
    data_.resize(size);
  }
}

ScopedRegistryValue::~ScopedRegistryValue() {
  if (existed_) {
    RegSetKeyValueW(root_, key_.c_str(), name_.c_str(), type_, data_.data(),
                    static_cast<DWORD>(data_.size()));
  } else {
    Remove();
  }
}

bool ScopedRegistryValue::SetDword(DWORD value) {
  return RegSetKeyValueW(root_, key_.c_str(), name_.c_str(), REG_DWORD, &value, sizeof(value)) ==
         ERROR_SUCCESS;
}

bool ScopedRegistryValue::SetString(const std::wstring& value) {
  // The registry wants the size in bytes with the terminator included: "ab" is (2 + 1) * 2 = 6.
  return RegSetKeyValueW(root_, key_.c_str(), name_.c_str(), REG_SZ, value.c_str(),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
         ERROR_SUCCESS;
}

// A value that is already gone counts as success, so this can be repeated, and the destructor can
// call it when nothing was ever set.
bool ScopedRegistryValue::Remove() {
  const LSTATUS status = RegDeleteKeyValueW(root_, key_.c_str(), name_.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value)
    : name_(name) {
  wchar_t buffer[1024];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
  if (length > 0 && length < 1024) previous_ = std::wstring(buffer, length);
  SetEnvironmentVariableW(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  // A null value deletes the variable, which restores the state of one that was not there before.
  SetEnvironmentVariableW(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

namespace {

// Each pipe gets its own thread, so a child that writes a lot to one stream cannot block on a full
// pipe while the parent waits. The thread owns `pipe` and closes it; `sink` must outlive the
// thread and may be read only after joining it.
std::thread DrainPipe(HANDLE pipe, std::string* sink) {
  return std::thread([pipe, sink] {
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
      sink->append(buffer, read);
    }
    CloseHandle(pipe);
  });
}

}  // namespace

ChildProcess::ChildProcess(const std::wstring& command_line, const Options& options) {
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  HANDLE output_read = nullptr, output_write = nullptr, error_read = nullptr, error_write = nullptr;
  if (!CreatePipe(&output_read, &output_write, &inheritable, 0) ||
      !CreatePipe(&error_read, &error_write, &inheritable, 0)) {
    return;
  }
  // The child inherits every inheritable handle, so the read ends are taken out; it should receive
  // just the write ends.
  SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(error_read, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output_write;
  startup.hStdError = error_write;
  if (options.show_command) {
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = *options.show_command;
  }
  // CreateProcessW may write into its command line buffer, so it gets a private copy.
  std::wstring mutable_command_line = command_line;
  const wchar_t* directory =
      options.working_directory.empty() ? nullptr : options.working_directory.c_str();
  started_ = CreateProcessW(nullptr, mutable_command_line.data(), nullptr, nullptr, TRUE,
                            options.creation_flags, nullptr, directory, &startup, &information_);
  // The parent must drop its write ends, or the pipes would never report their end and joining the
  // readers would hang. This also runs when the process failed to start, so that the readers
  // finish at once.
  CloseHandle(output_write);
  CloseHandle(error_write);
  output_reader_ = DrainPipe(output_read, &output_);
  error_reader_ = DrainPipe(error_read, &error_);
}

// The process is ended before the joins because the readers return only when the write ends close.
// Joining is required in any case: destroying a joinable std::thread terminates the program.
ChildProcess::~ChildProcess() {
  if (started_ && WaitForSingleObject(information_.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(information_.hProcess, 99);
    WaitForSingleObject(information_.hProcess, 5000);
  }
  if (output_reader_.joinable()) output_reader_.join();
  if (error_reader_.joinable()) error_reader_.join();
  if (started_) {
    CloseHandle(information_.hProcess);
    CloseHandle(information_.hThread);
  }
}

// Polls through WaitUntil so that this thread's windows keep working while the child runs. The
// readers are joined before the text is touched, since until then they may still append to it. A
// later call finds nothing left to join and returns the same exit code.
std::optional<DWORD> ChildProcess::Wait(DWORD timeout_ms) {
  if (!started_) return std::nullopt;
  bool ended = false;
  WaitUntil([&] { return ended = WaitForSingleObject(information_.hProcess, 0) == WAIT_OBJECT_0; },
            timeout_ms);
  if (!ended) return std::nullopt;
  if (output_reader_.joinable()) output_reader_.join();
  if (error_reader_.joinable()) error_reader_.join();
  // Text-mode streams end lines with CR LF; the checks compare lines.
  for (std::string* text : {&output_, &error_}) {
    for (size_t at = text->find("\r\n"); at != std::string::npos; at = text->find("\r\n", at)) {
      // Removes just the CR; `at` then stands on the LF, where the search goes on.
      text->erase(at, 1);
    }
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(information_.hProcess, &exit_code);
  return exit_code;
}

std::wstring QuoteArgument(const std::wstring& argument) {
  // An empty argument still needs its quotes, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: each is doubled and one more escapes the quote,
    // so one backslash and a quote become three backslashes and a quote. Before other characters
    // the run is copied unchanged.
    if (c == L'"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HWND FindHostWindow(DWORD process_id) {
  struct Search {
    DWORD process_id;
    HWND found;
  } search = {process_id, nullptr};
  // The lambda captures nothing, as a Win32 callback must, and reaches `search` through the
  // LPARAM. Returning FALSE stops at the first match; without one the result stays null.
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* search = reinterpret_cast<Search*>(parameter);
        wchar_t class_name[64] = {};
        GetClassNameW(window, class_name, 64);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (std::wstring(class_name) == kWindowClassName &&
            (search->process_id == 0 || owner == search->process_id)) {
          search->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace test_support
