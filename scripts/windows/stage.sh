#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes the Windows build's stage folder (mirlo.exe, the engine, the plug-ins and data\app.so,
# as CMake wrote them) into a folder that runs on Windows as it is:
#   qt.conf            points Qt at plugins\, qml\ and translations\ beside it
#   plugins\           the platform, Schannel TLS, image format and icon engine plug-ins
#   qml\               the QML modules the pages import, with the modules those depend on
#   translations\      Qt's own texts in the languages of the catalogue (dialogs, buttons)
#   *.dll              every DLL the above load that Windows does not bring: Qt, QtKeychain,
#                      QCoro and the GCC runtime of mingw-w64
#
#   scripts/windows/stage.sh STAGE_DIR QT_PREFIX
#
# QT_PREFIX is the prefix of scripts/windows/build-deps.sh. Debian's qmlimportscanner finds the
# QML modules and mingw-w64's objdump the DLLs, so no Windows program runs here.
set -euo pipefail
(($# == 2)) || { echo "usage: $0 STAGE_DIR QT_PREFIX" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(cd "$1" && pwd)
qt=$(cd "$2" && pwd)
[ -f "$stage/mirlo.exe" ] || { echo "$stage has no mirlo.exe: build the preset windows first" >&2; exit 1; }

triplet=x86_64-w64-mingw32
# Where the DLLs come from: Qt's and the libraries' DLLs, then the GCC runtime of the compiler
# that built them (libstdc++, libgcc_s_seh) and mingw-w64's winpthread.
dll_dirs=("$qt/bin"
  "$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")"
  "/usr/$triplet/lib")

plugins() {
  local kind
  mkdir -p "$stage/plugins/platforms" "$stage/plugins/tls"
  cp "$qt/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
  cp "$qt/plugins/tls/qschannelbackend.dll" "$stage/plugins/tls/"
  for kind in imageformats iconengines; do
    if [ -d "$qt/plugins/$kind" ]; then
      mkdir -p "$stage/plugins/$kind"
      cp "$qt/plugins/$kind"/*.dll "$stage/plugins/$kind/"
    fi
  done
}

# Each module the pages reach is copied as its own folder's files: its qmldir, type information,
# plug-in DLL and QML files. A module's sub-folders are other modules (listed by themselves) or
# what no page uses (other styles, designer files).
qml_modules() {
  local folder relative
  /usr/lib/qt6/libexec/qmlimportscanner -rootPath "$source_dir/app/qml" -importPath "$qt/qml" |
    python3 -c '
import json, sys
for module in json.load(sys.stdin):
    if module.get("type") == "module" and module.get("path"):
        print(module["path"])' |
    while IFS= read -r folder; do
      relative=${folder#"$qt/qml/"}
      [ "$relative" != "$folder" ] || { echo "module outside $qt/qml: $folder" >&2; exit 1; }
      mkdir -p "$stage/qml/$relative"
      find "$folder" -maxdepth 1 -type f ! -name '*.a' ! -name '*.prl' -exec cp {} "$stage/qml/$relative/" \;
    done
}

# Qt's catalogue "qt" loads those of the modules (qtbase, qtdeclarative, ...): all of them for
# every language the application speaks besides English.
translations() {
  local language
  mkdir -p "$stage/translations"
  for language in ja es; do
    cp /usr/share/qt6/translations/qt*_"$language".qm "$stage/translations/"
  done
}

qt_conf() {
  printf '%s\n' '[Paths]' 'Prefix = .' 'Plugins = plugins' 'QmlImports = qml' \
    'Translations = translations' > "$stage/qt.conf"
}

imports() { # FILE: the DLLs it imports, one a line
  "$triplet-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'
}

# The DLLs of the stage's programs and libraries, and theirs in turn; one not found in dll_dirs
# is the system's.
dlls() {
  local -A seen=()
  local queue file name dir
  mapfile -t queue < <(find "$stage" -type f \( -name '*.exe' -o -name '*.dll' -o -name '*.so' \))
  while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r name; do
      [ -z "${seen[${name,,}]:-}" ] || continue
      seen[${name,,}]=1
      [ ! -f "$stage/$name" ] || continue
      for dir in "${dll_dirs[@]}"; do
        if [ -f "$dir/$name" ]; then
          cp "$dir/$name" "$stage/"
          queue+=("$stage/$name")
          break
        fi
      done
    done < <(imports "$file")
  done
}

started=$SECONDS
plugins
qml_modules
translations
qt_conf
dlls
echo "staged $(find "$stage" -type f | wc -l) files, $(du -sm "$stage" | cut -f1) MiB, in $((SECONDS - started)) s: $stage"
