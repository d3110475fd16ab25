// SPDX-License-Identifier: GPL-3.0-or-later
// mirlo.exe (linked against the stand-in engine) as a user starts it: geometry per DPI, shown
// after the first frame even when started minimised, exit codes and the console; and the
// installed program started from its Start menu shortcut.
#include <io.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "command_line.h"
#include "console.h"
#include "harness.h"
#include "stand_in_engine_control.h"
#include "test_support.h"

namespace {

using test_support::ChildProcess;

// Named event that holds back the stand-in engine's frames in the started program.
class HeldFirstFrame {
 public:
  HeldFirstFrame()
      : name_(L"mirlo-first-frame-" + std::to_wstring(GetCurrentProcessId())),
        event_(CreateEventW(nullptr, TRUE, FALSE, name_.c_str())),
        variable_(L"MIRLO_STAND_IN_FIRST_FRAME_EVENT", name_.c_str()) {}
  ~HeldFirstFrame() { CloseHandle(event_); }
  void Release() { SetEvent(event_); }

 private:
  std::wstring name_;
  HANDLE event_;
  test_support::ScopedEnvironmentVariable variable_;
};

std::wstring MirloCommandLine() {
  return test_support::QuoteArgument(test_support::SiblingPath(L"mirlo.exe"));
}

// The host window of the process once the engine's view is embedded in it.
HWND WaitForHostWindow(DWORD process_id) {
  HWND window = nullptr;
  test_support::WaitUntil(
      [&] {
        window = test_support::FindHostWindow(process_id);
        return window && GetWindow(window, GW_CHILD);
      },
      10000);
  return window;
}

bool WaitVisible(HWND window) {
  return test_support::WaitUntil([&] { return IsWindowVisible(window) != FALSE; }, 10000);
}

UINT ShowCommand(HWND window) {
  WINDOWPLACEMENT placement = {sizeof(placement)};
  GetWindowPlacement(window, &placement);
  return placement.showCmd;
}

void CheckViewFillsClientArea(HWND window) {
  HWND view = GetWindow(window, GW_CHILD);
  CHECK(view != nullptr);
  RECT client = {}, view_client = {};
  GetClientRect(window, &client);
  GetClientRect(view, &view_client);
  CHECK_EQ(view_client.right, client.right);
  CHECK_EQ(view_client.bottom, client.bottom);
}

// Closes the started program's window as a user would and checks it ends with 0.
void CloseAndExpectZero(ChildProcess& child, HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  CHECK_EQ(child.Wait().value_or(999), 0ul);
  CHECK_EQ(child.error(), std::string(""));
}

}  // namespace

TEST_CASE("startup", WindowGeometryFollowsTheMonitorDpi) {
  if (!test_support::RunningUnderWine()) {
    harness::Skip("sets LogPixels, which Windows reads at sign-in only: Wine test prefix only");
    return;
  }
  const struct {
    DWORD dpi;
    LONG x, y, width, height;
  } cases[] = {
      {96, 10, 10, 1280, 720},
      {120, 12, 12, 1600, 900},
      {144, 15, 15, 1920, 1080},
      {168, 17, 17, 2240, 1260},
  };
  for (const auto& test : cases) {
    std::printf("    %lu DPI\n", test.dpi);
    test_support::ScopedRegistryValue log_pixels(HKEY_CURRENT_USER, L"Control Panel\\Desktop",
                                                 L"LogPixels");
    CHECK(log_pixels.SetDword(test.dpi));
    HeldFirstFrame first_frame;
    ChildProcess child(MirloCommandLine());
    HWND window = WaitForHostWindow(child.id());
    CHECK(window != nullptr);
    if (!window) continue;

    RECT rect = {};
    GetWindowRect(window, &rect);
    CHECK_EQ(rect.left, test.x);
    CHECK_EQ(rect.top, test.y);
    CHECK_EQ(rect.right - rect.left, test.width);
    CHECK_EQ(rect.bottom - rect.top, test.height);
    CHECK(!IsWindowVisible(window));  // created hidden, no frame yet
    CheckViewFillsClientArea(window);

    first_frame.Release();
    CHECK(WaitVisible(window));
    GetWindowRect(window, &rect);
    CHECK_EQ(rect.right - rect.left, test.width);
    CloseAndExpectZero(child, window);
  }
}

TEST_CASE("startup", StartedMinimisedOrHiddenItShowsNormallyAfterTheFirstFrame) {
  for (WORD show : {WORD{SW_SHOWMINIMIZED}, WORD{SW_SHOWMINNOACTIVE}, WORD{SW_HIDE}}) {
    std::printf("    show command %u\n", show);
    HeldFirstFrame first_frame;
    ChildProcess child(MirloCommandLine(), {.show_command = show});
    HWND window = WaitForHostWindow(child.id());
    CHECK(window != nullptr);
    if (!window) continue;
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    CHECK_EQ(std::wstring(title), std::wstring(L"MIRLO"));
    test_support::WaitUntil([] { return false; }, 300);
    CHECK(!IsWindowVisible(window));

    first_frame.Release();
    CHECK(WaitVisible(window));
    CHECK(!IsIconic(window));
    CHECK_EQ(ShowCommand(window), UINT{SW_SHOWNORMAL});
    CloseAndExpectZero(child, window);
  }
}

TEST_CASE("startup", WithoutAParentConsoleItStillStartsAndEndsWithZero) {
  // A relay without a console starts mirlo.exe, whose AttachConsole then fails.
  ChildProcess relay(test_support::QuoteArgument(test_support::SiblingPath(L"mirlo_host_tests.exe")) +
                         L" --relay " + MirloCommandLine(),
                     {.creation_flags = DETACHED_PROCESS});
  HWND window = WaitForHostWindow(0);
  CHECK(window != nullptr);
  if (!window) {
    const auto relay_exit = relay.Wait(0);
    std::printf("    relay %s, error output: %s\n",
                relay_exit ? ("ended with " + std::to_string(*relay_exit)).c_str() : "still running",
                relay_exit ? relay.error().c_str() : "(not read)");
    return;
  }
  CHECK(WaitVisible(window));
  PostMessageW(window, WM_CLOSE, 0, 0);
  CHECK_EQ(relay.Wait().value_or(999), 0ul);
}

TEST_CASE("startup", AFailingViewControllerEndsWithOneAndSaysSo) {
  test_support::ScopedEnvironmentVariable fault(L"MIRLO_STAND_IN_FAULT", L"view_controller");
  ChildProcess child(MirloCommandLine());
  CHECK_EQ(child.Wait().value_or(999), 1ul);
  CHECK_EQ(child.error(), std::string("Failed to create view controller.\n"));
  CHECK_EQ(child.output(), std::string(""));
}

TEST_CASE("startup", AMissingViewOrEngineEndsWithOneWithoutAMessage) {
  for (const wchar_t* missing : {L"view", L"engine"}) {
    test_support::ScopedEnvironmentVariable fault(L"MIRLO_STAND_IN_FAULT", missing);
    ChildProcess child(MirloCommandLine());
    CHECK_EQ(child.Wait().value_or(999), 1ul);
    CHECK_EQ(child.error(), std::string(""));
    CHECK_EQ(child.output(), std::string(""));
  }
}

// Child side of AttachNewConsole's cases; the exit code holds one bit per failed check.
int CheckAttachNewConsole(bool console_already_there) {
  int failures = 0;
  if (console_already_there && !GetConsoleWindow()) AllocConsole();
  const bool had_console = GetConsoleWindow() != nullptr;
  const int resyncs_before = StandInFindEvent("resync_output_streams", 0);

  AttachNewConsole();

  const bool resynced = StandInFindEvent("resync_output_streams", 0) >= 0;
  if (had_console) {
    if (resynced || resyncs_before >= 0) failures |= 1;  // nothing may change
    return failures;
  }
  if (!resynced) failures |= 2;
  // Both streams write to the new console: their text shows up in its screen buffer.
  auto output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  auto error = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
  if (GetFileType(output) != FILE_TYPE_CHAR) failures |= 4;
  if (GetFileType(error) != FILE_TYPE_CHAR) failures |= 8;
  std::fprintf(stdout, "out-marker\n");
  std::fflush(stdout);
  std::fprintf(stderr, "err-marker\n");
  std::fflush(stderr);
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  std::string text(80 * 4, ' ');
  DWORD read = 0;
  if (!ReadConsoleOutputCharacterA(screen, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                   &read)) {
    failures |= 16;
  }
  text.resize(read);
  if (text.find("out-marker") == std::string::npos) failures |= 32;
  if (text.find("err-marker") == std::string::npos) failures |= 64;
  CloseHandle(screen);
  return failures;
}

// For the installer's proof under Wine (tests/scripts/installer-test.sh): starts the program a
// shortcut names, in the shortcut's working folder, as the Start menu does; prints the target and
// the shown window, closes it as a user would and returns the program's exit code, or 90 when the
// shortcut cannot be read, 91 when it starts no program or no window is shown, 92 when the
// program does not end.
int RunFromShortcut(const wchar_t* shortcut) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {};
  const bool read =
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(shortcut, STGM_READ)) &&
      link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK &&
      SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH));
  if (file) file->Release();
  if (link) link->Release();
  if (!read) return 90;
  std::printf("target %s\nworking folder %s\n", ToUtf8(target).c_str(), ToUtf8(folder).c_str());

  ChildProcess child(test_support::QuoteArgument(target), {.working_directory = folder});
  HWND window = child.started() ? WaitForHostWindow(child.id()) : nullptr;
  if (!window || !WaitVisible(window)) return 91;
  RECT rect = {};
  GetWindowRect(window, &rect);
  std::printf("window shown at %ld,%ld, %ldx%ld\n", rect.left, rect.top, rect.right - rect.left,
              rect.bottom - rect.top);
  std::fflush(stdout);
  PostMessageW(window, WM_CLOSE, 0, 0);
  return static_cast<int>(child.Wait().value_or(92));
}

TEST_CASE("startup", AttachNewConsoleGivesAConsoleOrChangesNothing) {
  for (const wchar_t* mode : {L"--attach-new-console", L"--attach-new-console-with-console"}) {
    ChildProcess child(test_support::QuoteArgument(test_support::SiblingPath(L"mirlo_host_tests.exe")) +
                           L" " + mode,
                       {.creation_flags = DETACHED_PROCESS});
    std::printf("    %ls\n", mode);
    CHECK_EQ(child.Wait().value_or(999), 0ul);  // else: the bits of the failed checks
  }
}
