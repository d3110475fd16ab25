// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows host's tests. With a group name runs that group's cases; the other modes are the
// child processes that some cases start.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "test_support.h"

int PrintCommandLineArgumentsAsHex();
int CheckAttachNewConsole(bool console_already_there);
int RunFromShortcut(const wchar_t* shortcut);

namespace {

// Starts the given command line without a console and hands back its exit code and its error
// output. The child is in a job that ends with the relay, so a test that gives up on the relay
// leaves no program behind to confuse the next one.
int Relay(const wchar_t* command_line) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
  AssignProcessToJobObject(job, GetCurrentProcess());
  test_support::ChildProcess child(command_line);
  const int exit_code = static_cast<int>(child.Wait(60000).value_or(98));
  std::fputs(child.error().c_str(), stderr);
  return exit_code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"all";
  if (mode == L"--print-arguments") return PrintCommandLineArgumentsAsHex();
  if (mode == L"--attach-new-console") return CheckAttachNewConsole(false);
  if (mode == L"--attach-new-console-with-console") return CheckAttachNewConsole(true);
  if (mode == L"--run-from-shortcut" && argc > 2) return RunFromShortcut(argv[2]);
  if (mode == L"--relay") {
    const wchar_t* rest = wcsstr(GetCommandLineW(), L"--relay ");
    return rest ? Relay(rest + 8) : 97;
  }
  return harness::RunGroup(std::string(mode.begin(), mode.end()));
}
