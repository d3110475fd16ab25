#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine: installer-test.sh TEST_BIN_DIR WORK_DIR
#
# Stages mirlo.exe with the stand-in engine and plug-ins from TEST_BIN_DIR (plus nested folders,
# as the real stage has), builds an installer of it with scripts/windows/make-installer.sh and, in
# a fresh prefix in WORK_DIR, installs it silently over an earlier installer's installation
# (whose stage had files this one has not), checks the files, the Start menu shortcut and the
# Uninstall key, starts the installed program from the shortcut, uninstalls it silently with the
# registered command and checks that only the user's settings stay. A second round installs into
# a folder of the user's own and checks that uninstalling leaves that folder and its file.
set -euo pipefail
if (($# != 2)); then
  echo "usage: $0 TEST_BIN_DIR WORK_DIR" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
work=$2
scripts=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$scripts/../../../.." && pwd)

export WINEPREFIX=$work/prefix
rm -rf "$work"
mkdir -p "$work"
started=$SECONDS
step() { printf '[%3d s] %s\n' $((SECONDS - started)) "$*"; }
wine_run() { "$scripts/wine-run.sh" "$@" </dev/null; }

passed=0 failed=0
check() {  # check WHAT ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then
    passed=$((passed + 1))
    printf '  ok    %s: %s\n' "$1" "$2"
  else
    failed=$((failed + 1))
    printf '  FAIL  %s: got "%s", expected "%s"\n' "$1" "$2" "$3"
  fi
}

# The stage, and the earlier version's: one more file, in a folder of its own.
stage=$work/stage
mkdir -p "$stage/data" "$stage/qml/Qt Quick"
cp "$bin/mirlo.exe" "$bin"/*.dll "$stage/"
echo "the application library's place" >"$stage/data/app.so"
echo "module QtQuick" >"$stage/qml/Qt Quick/qmldir"
cp -r "$stage" "$work/earlier-stage"
mkdir "$work/earlier-stage/retired"
echo "a file this version no longer ships" >"$work/earlier-stage/retired/old.txt"
"$source_dir/scripts/windows/make-installer.sh" "$work/earlier-stage" "$work/earlier" >/dev/null
installer=$("$source_dir/scripts/windows/make-installer.sh" "$stage" "$work/out")
step "built $(basename "$installer") ($(du -k "$installer" | cut -f1) KiB)"

step "making the Wine prefix"
"$scripts/wine-prefix.sh" start
trap '"$scripts/wine-prefix.sh" stop' EXIT

windows_variable() { wine_run cmd /c echo "%$1%" | tr -d '\r'; }
unix_path() { wine_run winepath -u "$1" | tr -d '\r'; }
local_app_data=$(windows_variable LOCALAPPDATA)
install_dir="$local_app_data\\Programs\\MIRLO"
shortcut="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\MIRLO.lnk"
settings="$local_app_data\\mirlo\\mirlo.ini"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\MIRLO'

# reg_value NAME: the value's data as "reg query" shows it; empty when it or the key is missing.
reg_value() {
  wine_run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -nE "s/^ +$1 +REG_[A-Z]+ +//p"
}
# Files below a folder, relative, sorted; "(none)" when the folder does not exist.
files_below() {
  if [ -d "$1" ]; then (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); else echo "(none)"; fi
}

# Runs the registered silent uninstall as the command line it is: typed into cmd, since Wine would
# quote its quotes as an argument. The uninstaller hands over to a copy of itself in the temporary
# folder and returns at once; the copy removes the Uninstall key last.
uninstall() {
  local command
  command=$(reg_value QuietUninstallString)
  step "uninstalling: $command"
  printf '%s\r\n' "$command" | "$scripts/wine-run.sh" cmd /q /k
  local deadline=$((SECONDS + 60))
  while [ -n "$(reg_value DisplayName)" ] && ((SECONDS < deadline)); do sleep 0.5; done
  step "uninstalled"
}

step "installing the earlier version, then this one over it, silently"
wine_run "$work/earlier/$(basename "$installer")" /S
wine_run "$installer" /S
step "installed"
install_unix=$(unix_path "$install_dir")
check "installed files" "$(files_below "$install_unix" | tr '\n' ' ')" \
  "$( (files_below "$stage"; echo uninstall.exe) | LC_ALL=C sort | tr '\n' ' ')"
check "same content as the stage" "$(diff -r -x uninstall.exe "$stage" "$install_unix" && echo same)" same
check "Start menu shortcut" "$([ -f "$(unix_path "$shortcut")" ] && echo present)" present

# The installed size in KiB, each file counted in whole KiB.
stage_kib=$(find "$stage" -type f -printf '%s\n' | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
check "EstimatedSize" "$(($(reg_value EstimatedSize)))" "$stage_kib"
while IFS='|' read -r name expected; do
  check "$name" "$(reg_value "$name")" "$expected"
done <<EOF
DisplayName|MIRLO
DisplayVersion|1.0.1
Publisher|The MIRLO developers
DisplayIcon|$install_dir\\mirlo.exe,0
UninstallString|"$install_dir\\uninstall.exe"
QuietUninstallString|"$install_dir\\uninstall.exe" /S
InstallLocation|$install_dir
NoModify|0x1
NoRepair|0x1
EOF

step "starting the installed program from its shortcut"
run_output=$(wine_run "$bin/mirlo_host_tests.exe" --run-from-shortcut "$shortcut" | tr -d '\r') &&
  run_code=0 || run_code=$?
printf '%s\n' "$run_output" | sed 's/^/    /'
check "shortcut target" "$(sed -n 's/^target //p' <<<"$run_output")" "$install_dir\\mirlo.exe"
check "shortcut working folder" "$(sed -n 's/^working folder //p' <<<"$run_output")" "$install_dir"
check "window shown" "$(grep -c '^window shown' <<<"$run_output")" 1
check "exit code after closing the window" "$run_code" 0

# What the program writes for the user (consent, the signed-in profile) must outlive it.
settings_unix=$(unix_path "$settings")
mkdir -p "$(dirname "$settings_unix")"
printf '[General]\r\nconsent=true\r\n' >"$settings_unix"
uninstall
check "installation folder" "$([ -e "$install_unix" ] && echo present || echo removed)" removed
check "Start menu shortcut" "$([ -e "$(unix_path "$shortcut")" ] && echo present || echo removed)" removed
check "Uninstall key" "$(wine_run reg query "$uninstall_key" >/dev/null 2>&1 && echo present || echo removed)" removed
check "the user's settings" "$(tr -d '\r' <"$settings_unix" | tail -1)" "consent=true"

step "installing into a folder that holds a file of the user's"
own_folder='C:\Tools'
own_unix=$(unix_path "$own_folder")
mkdir -p "$own_unix"
echo "the user's own" >"$own_unix/readme.txt"
wine_run "$installer" /S /D="$own_folder"
check "InstallLocation" "$(reg_value InstallLocation)" "$own_folder"
check "installed beside the user's file" "$(files_below "$own_unix" | grep -c -x -e mirlo.exe -e readme.txt)" 2
uninstall
check "the user's folder after uninstalling" "$(files_below "$own_unix" | tr '\n' ' ')" "readme.txt "

step "done"
echo "$passed passed, $failed failed"
((failed == 0))
