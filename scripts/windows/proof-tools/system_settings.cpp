// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows does when the user changes a setting, for the proofs under Wine:
//   system_settings broadcast AREA   announces a changed setting area (ImmersiveColorSet, intl)
//                                    to every top-level window, as the Settings app does;
//   system_settings languages        prints the user's preferred UI languages, one per line.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

int broadcast(const wchar_t* area) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area),
                             SMTO_ABORTIFHUNG, 5000, &result)
             ? 0
             : 1;
}

int languages() {
  ULONG count = 0, length = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length)) return 1;
  std::vector<wchar_t> names(length);
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) return 1;
  for (const wchar_t* name = names.data(); *name; name += std::wcslen(name) + 1)
    std::printf("%ls\n", name);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc == 3 && std::wcscmp(argv[1], L"broadcast") == 0) return broadcast(argv[2]);
  if (argc == 2 && std::wcscmp(argv[1], L"languages") == 0) return languages();
  std::fprintf(stderr, "usage: system_settings broadcast AREA | languages\n");
  return 2;
}
