// SPDX-License-Identifier: GPL-3.0-or-later
// What Credential Manager holds, read the way any Windows program reads it: the target name,
// user name and comment of every credential, tab-separated, one a line (UTF-8). QtKeychain names
// a credential by its key alone and comments it "QtKeychain". With "clear", deletes those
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
      const wchar_t* comment = credentials[i]->Comment;
      if (comment && std::wcscmp(comment, L"QtKeychain") == 0 && !CredDeleteW(name, credentials[i]->Type, 0)) status = 1;
      continue;
    }
    const wchar_t* fields[] = {name, credentials[i]->UserName, credentials[i]->Comment};
    for (const wchar_t* field : fields) {
      char utf8[1024] = "";
      if (field) WideCharToMultiByte(CP_UTF8, 0, field, -1, utf8, sizeof utf8, nullptr, nullptr);
      std::printf("%s%s", utf8, field == credentials[i]->Comment ? "\n" : "\t");
    }
  }
  CredFree(credentials);
  return status;
}
