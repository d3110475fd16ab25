// SPDX-License-Identifier: GPL-3.0-or-later
// The resources and the manifest, read from the built mirlo.exe file.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "test_support.h"

namespace {

#pragma pack(push, 2)
// Compares the icons, version block, manifest and subsystem of the built program with fixed
// values. MirloImage loads the file as data, so none of its code runs, and hands out resources as
// byte strings; the version test goes through the version API by path, and the subsystem test maps
// the file a second time to reach its headers. The two icon structs mirror the bytes of an icon
// group, where 2-byte packing makes an entry 14 bytes long and puts the first one at offset 6.
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE color_count;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes_in_resource;
  WORD id;
};
// entries stands for count entries in a row although it declares one, so the byte length has to be
// compared with count before reading further.
struct IconGroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
  IconGroupEntry entries[1];
};
#pragma pack(pop)

class MirloImage {
 public:
  MirloImage()
      : path_(test_support::SiblingPath(L"mirlo.exe")),
        module_(LoadLibraryExW(path_.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~MirloImage() {
    if (module_) FreeLibrary(module_);
  }

  bool loaded() const { return module_ != nullptr; }
  const std::wstring& path() const { return path_; }

  // The bytes of a resource; empty if it is missing.
  std::string Resource(LPCWSTR type, LPCWSTR name) const {
    // FindResourceW takes the name before the type, the reverse of this method's parameters.
    HRSRC resource = FindResourceW(module_, name, type);
    if (!resource) return {};
    HGLOBAL loaded = LoadResource(module_, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // Resource data has no terminator and icons contain zero bytes, so the length has to come from
    // SizeofResource.
    return data ? std::string(static_cast<const char*>(data), SizeofResource(module_, resource))
                : std::string();
  }

 private:
  // Must stay declared before module_, whose initialiser reads it: members are built in the order
  // of declaration.
  std::wstring path_;
  HMODULE module_;
};

std::wstring VersionString(const std::vector<BYTE>& block, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = L"\\StringFileInfo\\040904e4\\" + name;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return L"";
  // For a string the length counts characters including the terminator: "1.0.1" gives 6, of which
  // 5 are kept.
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

}  // namespace

TEST_CASE("resources", IconGroup101HoldsTenImagesWith256AsPng) {
  MirloImage image;
  CHECK(image.loaded());
  const std::string group = image.Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(101));
  CHECK(group.size() >= 6);
  if (group.size() < 6) return;
  const auto* header = reinterpret_cast<const IconGroupHeader*>(group.data());
  CHECK_EQ(header->type, WORD{1});
  CHECK_EQ(header->count, WORD{10});
  // Ten entries need 6 + 10 * 14 = 146 bytes; with fewer, the loop would read past the end of the
  // string.
  if (header->count != 10 || group.size() < 6 + 10 * sizeof(IconGroupEntry)) return;

  const unsigned expected_sizes[] = {256, 192, 128, 96, 64, 48, 40, 32, 24, 16};
  for (int i = 0; i < 10; ++i) {
    const IconGroupEntry& entry = header->entries[i];
    // The width is a single byte, which cannot hold 256, so the format writes 0 for it.
    const unsigned size = entry.width == 0 ? 256 : entry.width;
    CHECK_EQ(size, expected_sizes[i]);
    CHECK_EQ(entry.bit_count, WORD{32});
    // The entry's id names the separate RT_ICON resource that holds the pixels.
    const std::string icon = image.Resource(RT_ICON, MAKEINTRESOURCEW(entry.id));
    CHECK_EQ(icon.size(), size_t{entry.bytes_in_resource});
    if (size == 256) {
      CHECK(icon.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0);
      // The PNG's own header: 256 by 256, 8 bits per channel, RGBA.
      CHECK(icon.size() > 26 && icon.compare(12, 4, "IHDR") == 0);
      // The width takes bytes 16 to 19 with the high byte first, so 256 ends in 01 00. The size
      // test comes first because indexing past the end is not allowed.
      CHECK(icon.size() > 26 && static_cast<unsigned char>(icon[18]) == 1 && icon[19] == 0);
      CHECK(icon.size() > 26 && icon[24] == 8 && icon[25] == 6);
    } else if (icon.size() >= sizeof(BITMAPINFOHEADER)) {
      BITMAPINFOHEADER bitmap;
      // Copied because the string's bytes need not be aligned for the struct.
      std::memcpy(&bitmap, icon.data(), sizeof(bitmap));
      CHECK_EQ(bitmap.biWidth, static_cast<LONG>(size));
      // An icon's bitmap header counts the colour rows and the mask rows together: the 48 pixel
      // image has a height of 96.
      CHECK_EQ(bitmap.biHeight, static_cast<LONG>(2 * size));
      CHECK_EQ(bitmap.biBitCount, WORD{32});
    } else {
      // A negated string literal is false, so reaching this branch fails the check.
      CHECK(!"icon image too small");
    }
  }
}

TEST_CASE("resources", VersionBlockNamesMirloInUsEnglish) {
  MirloImage image;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(image.path().c_str(), &ignored);
  CHECK(size > 0);
  if (size == 0) return;
  std::vector<BYTE> block(size);
  CHECK(GetFileVersionInfoW(image.path().c_str(), 0, size, block.data()));

  // VerQueryValueW returns pointers into block, so block has to outlive this one and translation.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  if (fixed) {
    CHECK_EQ(fixed->dwFileVersionMS, DWORD{0x00010000});  // 1.0
    CHECK_EQ(fixed->dwFileVersionLS, DWORD{0x00010000});  // .1.0
    CHECK_EQ(fixed->dwProductVersionMS, DWORD{0x00010000});
    CHECK_EQ(fixed->dwProductVersionLS, DWORD{0x00010000});
    CHECK_EQ(fixed->dwFileType, DWORD{VFT_APP});
  }

  WORD* translation = nullptr;
  CHECK(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translation), &length));
  // Four bytes are one pair of words, language and then code page. 0x0409 and 1252 (0x04e4)
  // together spell the table name 040904e4 that VersionString queries.
  CHECK_EQ(length, UINT{4});
  if (translation && length >= 4) {
    CHECK_EQ(translation[0], WORD{0x0409});
    CHECK_EQ(translation[1], WORD{1252});
  }

  const struct {
    const wchar_t* name;
    const wchar_t* value;
  } strings[] = {
      {L"FileDescription", L"MIRLO"}, {L"InternalName", L"MIRLO"},
      {L"ProductName", L"MIRLO"},     {L"FileVersion", L"1.0.1"},
      {L"ProductVersion", L"1.0.1"},  {L"OriginalFilename", L"mirlo.exe"},
  };
  for (const auto& string : strings) {
    CHECK_EQ(VersionString(block, string.name), std::wstring(string.value));
  }
}

TEST_CASE("resources", ManifestRunsAsInvokerPerMonitorV2AwareOnWindows7To10) {
  MirloImage image;
  // For an executable, Windows takes the manifest from the resource with id 1.
  const std::string manifest = image.Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  CHECK(!manifest.empty());
  // The search is for exact text, so the manifest has to keep this spacing and attribute order.
  const char* required[] = {
      "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
      ">PerMonitorV2</dpiAwareness>",
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10
  };
  for (const char* text : required) {
    if (manifest.find(text) == std::string::npos) {
      harness::ReportFailure(__FILE__, __LINE__, std::string("manifest lacks ") + text);
    }
  }
  CHECK(manifest.find("requireAdministrator") == std::string::npos);
}

TEST_CASE("resources", TheExecutableIsAWindowsGuiProgram) {
  MirloImage image;
  // This flag maps the file as an image without running its entry point, so the handle is the
  // address of the headers. A handle opened as a data file, like the one in MirloImage, has flag
  // bits set in it and cannot be used as that address.
  HMODULE module = LoadLibraryExW(image.path().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  CHECK(module != nullptr);
  if (!module) return;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      reinterpret_cast<const BYTE*>(module) + dos->e_lfanew);
  CHECK_EQ(nt->OptionalHeader.Subsystem, WORD{IMAGE_SUBSYSTEM_WINDOWS_GUI});
  FreeLibrary(module);
}
