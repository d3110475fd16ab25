#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows installer OUTPUT_DIR/mirlo-setup-<version>.exe from a stage folder that runs
# on Windows as it is (mirlo.exe at its top): every file of the stage, in its folder, is installed
# and, by the same list, uninstalled (packaging/windows/mirlo.nsi). The version is the project's.
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 STAGE_DIR OUTPUT_DIR" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(cd "$1" && pwd)
mkdir -p "$2"
output_dir=$(cd "$2" && pwd)

command -v makensis >/dev/null || {
  echo "makensis not found: install the package nsis (scripts/packages/windows-host.txt)" >&2
  exit 1
}
[ -f "$stage/mirlo.exe" ] || { echo "$stage has no mirlo.exe" >&2; exit 1; }
others=$(find "$stage" -mindepth 1 ! -type f ! -type d)
[ -z "$others" ] || { echo "the stage may hold only files and folders:"$'\n'"$others" >&2; exit 1; }

version=$(sed -nE 's/^project\(mirlo VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in $source_dir/CMakeLists.txt" >&2; exit 1; }

lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

# Stage paths relative to its top, sorted so that the same stage gives the same installer.
relative() {
  (cd "$stage" && find . -mindepth 1 -type "$1" -printf '%P\n') | LC_ALL=C sort "${@:2}"
}
# As installed: Windows separators, NSIS's "$" escaped.
installed() { sed -e 's|/|\\|g' -e 's|\$|$$|g'; }

{
  folder_now=$'\n'  # none yet
  while IFS= read -r file; do
    folder=${file%/*}
    [ "$folder" != "$file" ] || folder=.
    if [ "$folder" != "$folder_now" ]; then
      [ "$folder" = . ] && target= || target="\\$(installed <<<"$folder")"
      printf 'SetOutPath "$INSTDIR%s"\n' "$target"
      folder_now=$folder
    fi
    printf 'File "%s"\n' "$stage/$file"
  done < <(relative f)
} >"$lists/install_files.nsh"

{
  relative f | installed | sed 's|.*|Delete "$INSTDIR\\&"|'
  # Deepest folders first; RMDir without /r leaves a folder that still holds anything.
  relative d -r | installed | sed 's|.*|RMDir "$INSTDIR\\&"|'
} >"$lists/uninstall_files.nsh"

makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" \
  -DSOURCE_DIR="$source_dir" \
  -DLISTS_DIR="$lists" \
  -DOUTPUT_FILE="$output_dir/mirlo-setup-$version.exe" \
  "$source_dir/packaging/windows/mirlo.nsi"
echo "$output_dir/mirlo-setup-$version.exe"
