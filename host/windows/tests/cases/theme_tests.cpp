// SPDX-License-Identifier: GPL-3.0-or-later
// ApplyTitleBarTheme at window creation and at the theme's notifications
// (WM_DWMCOLORIZATIONCOLORCHANGED, WM_SETTINGCHANGE "ImmersiveColorSet"). The calls to the desktop
// window manager are recorded: Wine accepts the dark-mode attribute but ignores it.
#include <optional>
#include <vector>

#include "harness.h"
#include "test_support.h"
#include "title_bar_theme.h"
#include "win32_window.h"

namespace {

// Checks which dark-mode calls a window makes for the AppsUseLightTheme value in the registry.
// RecordedAttributes swaps the attribute setter for one that appends to g_calls; opening a window
// or sending it a notification fills that list, and CheckCalls compares and then empties it, so
// each check covers the calls since the one before. The registry value and the recorder therefore
// have to be in place before the window opens. The last test leaves the default setter in place
// and looks only at whether the window works.
struct AttributeCall {
  HWND window;
  DWORD attribute;
  DWORD size;
  BOOL value;
};

std::vector<AttributeCall> g_calls;

HRESULT WINAPI RecordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  // A value of another size is not read as a BOOL; the -1 recorded instead equals neither TRUE nor
  // FALSE.
  g_calls.push_back({window, attribute, size, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1});
  return S_OK;
}

// The tests declare this before the window, so the window is destroyed first and calls made during
// its destruction still reach the recorder, not the system.
class RecordedAttributes {
 public:
  RecordedAttributes() : previous_(ReplaceWindowAttributeSetterForTesting(RecordAttribute)) {
    // Drops what an earlier case left behind, such as calls made while its window was destroyed.
    g_calls.clear();
  }
  ~RecordedAttributes() { ReplaceWindowAttributeSetterForTesting(previous_); }

 private:
  WindowAttributeSetter previous_;
};

// Checks that exactly the expected call was made on `window` (or none), then forgets the calls.
void CheckCalls(HWND window, std::optional<BOOL> expected_dark_mode) {
  if (!expected_dark_mode) {
    CHECK_EQ(g_calls.size(), size_t{0});
  } else if (g_calls.size() != 1) {
    // Known to fail here: it reports the actual count, while the branch keeps g_calls[0] from
    // being read from an empty list.
    CHECK_EQ(g_calls.size(), size_t{1});
  } else {
    CHECK(g_calls[0].window == window);
    CHECK_EQ(g_calls[0].attribute, 20ul);  // DWMWA_USE_IMMERSIVE_DARK_MODE
    CHECK_EQ(g_calls[0].size, 4ul);
    CHECK_EQ(g_calls[0].value, *expected_dark_mode);
  }
  g_calls.clear();
}

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct Notification {
  const char* name;
  UINT message;
  const wchar_t* setting;  // WM_SETTINGCHANGE's lParam
};

// Either tells the window that the theme may have changed.
const Notification kThemeNotifications[] = {
    {"WM_DWMCOLORIZATIONCOLORCHANGED", WM_DWMCOLORIZATIONCOLORCHANGED, nullptr},
    {"WM_SETTINGCHANGE ImmersiveColorSet", WM_SETTINGCHANGE, L"ImmersiveColorSet"},
};

// Other settings' broadcasts leave the title bar alone.
const Notification kOtherSettings[] = {
    {"WM_SETTINGCHANGE intl", WM_SETTINGCHANGE, L"intl"},
    {"WM_SETTINGCHANGE without a name", WM_SETTINGCHANGE, nullptr},
};

// SendMessageW returns after the window procedure has run, so the calls a notification causes are
// in g_calls when this returns.
LRESULT Notify(HWND window, const Notification& notification) {
  return SendMessageW(window, notification.message, 0,
                      reinterpret_cast<LPARAM>(notification.setting));
}

}  // namespace

TEST_CASE("theme", TitleBarFollowsAppsUseLightThemeAtCreationAndThemeNotifications) {
  if (!test_support::RunningUnderWine()) {
    harness::Skip("changes the user's theme setting: runs in the Wine test prefix only");
    return;
  }
  enum class Setting { kDword, kAbsent, kString };
  // Only the number 0 asks for dark and other numbers ask for light. A missing value, or one of
  // the wrong type, must lead to no call at all, which differs from a call with FALSE.
  const struct {
    const char* name;
    Setting setting;
    DWORD value;
    std::optional<BOOL> expected_dark_mode;
  } cases[] = {
      {"dark (0)", Setting::kDword, 0, TRUE},
      {"light (1)", Setting::kDword, 1, FALSE},
      {"any other number (2)", Setting::kDword, 2, FALSE},
      {"absent", Setting::kAbsent, 0, std::nullopt},
      {"wrong type (text \"0\")", Setting::kString, 0, std::nullopt},
  };
  for (const auto& test : cases) {
    std::printf("    case %s\n", test.name);
    test_support::ScopedRegistryValue theme(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    if (test.setting == Setting::kDword) CHECK(theme.SetDword(test.value));
    if (test.setting == Setting::kAbsent) CHECK(theme.Remove());
    if (test.setting == Setting::kString) CHECK(theme.SetString(L"0"));

    RecordedAttributes recorded;
    Win32Window window;
    // Opening reads the setting once already, before any notification is sent.
    CHECK(window.Open(L"theme", {10, 10}, {320, 200}));
    CheckCalls(window.GetHandle(), test.expected_dark_mode);

    for (const Notification& notification : kThemeNotifications) {
      std::printf("      after %s\n", notification.name);
      CHECK_EQ(Notify(window.GetHandle(), notification), LRESULT{0});
      CheckCalls(window.GetHandle(), test.expected_dark_mode);
    }
    for (const Notification& notification : kOtherSettings) {
      std::printf("      after %s\n", notification.name);
      Notify(window.GetHandle(), notification);
      // No call is expected whatever the case: in the dark one, a window that reread the setting
      // here would record a call with TRUE.
      CheckCalls(window.GetHandle(), std::nullopt);
    }
  }
}

TEST_CASE("theme", SwitchingTheThemeWhileRunningChangesTheTitleBarAtTheNextNotification) {
  if (!test_support::RunningUnderWine()) {
    harness::Skip("changes the user's theme setting: runs in the Wine test prefix only");
    return;
  }
  for (const Notification& notification : kThemeNotifications) {
    std::printf("    by %s\n", notification.name);
    test_support::ScopedRegistryValue theme(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    CHECK(theme.SetDword(1));
    RecordedAttributes recorded;
    Win32Window window;
    CHECK(window.Open(L"theme", {10, 10}, {320, 200}));
    // Starts from light, so that the TRUE further down can only come from the changed value.
    CheckCalls(window.GetHandle(), FALSE);

    CHECK(theme.SetDword(0));
    CheckCalls(window.GetHandle(), std::nullopt);  // nothing happens before the notification
    Notify(window.GetHandle(), notification);
    CheckCalls(window.GetHandle(), TRUE);

    // Back to light, which shows that the mode is also switched off again and not just on.
    CHECK(theme.SetDword(1));
    Notify(window.GetHandle(), notification);
    CheckCalls(window.GetHandle(), FALSE);

    CHECK(theme.Remove());
    Notify(window.GetHandle(), notification);
    // With the value gone the window makes no call, so nothing replaces the light mode it asked
    // for last.
    CheckCalls(window.GetHandle(), std::nullopt);
  }
}

TEST_CASE("theme", TheRealAttributeCallLeavesTheWindowWorking) {
  // The default setter goes to dwmapi; whatever the system makes of the attribute, opening the
  // window must succeed with either theme.
  for (DWORD light : {0ul, 1ul}) {
    // Optional because outside Wine the user's own setting must stay untouched; both turns then
    // run with whatever theme is set.
    std::optional<test_support::ScopedRegistryValue> theme;
    if (test_support::RunningUnderWine()) {
      theme.emplace(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
      CHECK(theme->SetDword(light));
    }
    Win32Window window;
    CHECK(window.Open(L"theme", {10, 10}, {320, 200}));
    CHECK(IsWindow(window.GetHandle()));
  }
}
