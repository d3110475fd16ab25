// SPDX-License-Identifier: GPL-3.0-or-later
// What Credential Manager holds, read the way any Windows program reads it: the target name of
// every credential, one a line (UTF-8). With "clear", deletes those whose name holds "mirlo"
// instead: a new person's desktop under Wine starts without an earlier one's tokens.
#include <windows.h>
#include <wincred.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  const bool clear = argc > 1 && std::wcscmp(argv[1], L"clear") == 0;
  DWORD count = 0;
  PCREDENTIALW* credentials = nullptr;
  if (!CredEnumerateW(nullptr, 0, &count, &credentials)) return GetLastError() == ERROR_NOT_FOUND ? 0 : 1;
  int status = 0;
  for (DWORD i = 0; i < count; ++i) {
    const wchar_t* name = credentials[i]->TargetName;
    if (clear) {
      if (std::wcsstr(name, L"mirlo") && !CredDeleteW(name, credentials[i]->Type, 0)) status = 1;
      continue;
    }
    char utf8[1024];
    if (WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr) > 0) std::printf("%s\n", utf8);
  }
  CredFree(credentials);
  return status;
}
