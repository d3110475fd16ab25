// The Windows host's tests. With a group name runs that group's cases; the other modes are the
// child processes that some cases start.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "harness.h"
#include "test_support.h"

int PrintCommandLineArgumentsAsHex();
int CheckAttachNewConsole(bool console_already_there);

namespace {

// Starts the given command line without a console and hands back its exit code.
int Relay(const wchar_t* command_line) {
  test_support::ChildProcess child(command_line);
  return static_cast<int>(child.Wait(60000).value_or(98));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"all";
  if (mode == L"--print-arguments") return PrintCommandLineArgumentsAsHex();
  if (mode == L"--attach-new-console") return CheckAttachNewConsole(false);
  if (mode == L"--attach-new-console-with-console") return CheckAttachNewConsole(true);
  if (mode == L"--relay") {
    const wchar_t* rest = wcsstr(GetCommandLineW(), L"--relay ");
    return rest ? Relay(rest + 8) : 97;
  }
  return harness::RunGroup(std::string(mode.begin(), mode.end()));
}
