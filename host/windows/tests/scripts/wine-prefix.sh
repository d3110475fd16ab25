#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# start: makes the test prefix on first use and starts its wineserver;
# stop: ends the wineserver and every program left in the prefix.
#
# The wineserver outlives the command that starts it; with ctest's pipes as its output, ctest
# would wait for it forever. So it is started here, on /dev/null, before any Wine program.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
# No .NET or Gecko installer dialogs, and no menu entries or file types of the prefix on the Linux
# desktop (winemenubuilder would write them to the user's home).
export WINEPREFIX WINEARCH=win64 LANG=C.UTF-8 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The prefix's settings. A virtual desktop larger than any window of the tests: the X screen of
# xvfb-run (1280x1024) would clip the windows of 120 DPI and more, as Windows clips a window to
# its screen. Windows go exactly where the program puts them, without a window manager's say.
# Windows' UI fonts, which a prefix lacks, stand for fonts of the same role from Debian's packages
# (Tahoma, Wine's own UI font, comes with Wine).
settings=(
  'HKCU\Software\Wine\X11 Driver' Managed N
  'HKCU\Software\Wine\Explorer' Desktop Default
  'HKCU\Software\Wine\Explorer\Desktops' Default 3000x2000
  'HKCU\Software\Wine\Fonts\Replacements' 'Segoe UI' 'Noto Sans'
  'HKCU\Software\Wine\Fonts\Replacements' 'Yu Gothic UI' 'Noto Sans CJK JP'
)

case "${1:-}" in
  start)
    mkdir -p "$WINEPREFIX"
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    stamp="$WINEPREFIX/.mirlo-settings"
    if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$(printf '%s\n' "${settings[@]}")" ]; then
      started=$SECONDS
      wineboot --init </dev/null >/dev/null 2>&1
      for ((i = 0; i < ${#settings[@]}; i += 3)); do
        wine reg add "${settings[i]}" /v "${settings[i + 1]}" /d "${settings[i + 2]}" /f \
          </dev/null >/dev/null 2>&1
      done
      printf '%s\n' "${settings[@]}" >"$stamp"
      # The desktop that wineboot opened predates the settings: start afresh.
      wineserver -k </dev/null >/dev/null 2>&1 || true
      wineserver -p </dev/null >/dev/null 2>&1
      echo "prepared the Wine prefix in $((SECONDS - started)) s"
    fi
    # Start the desktop and the prefix's services now, on /dev/null too: started by the first
    # test instead, they would hold that test's output pipe open.
    wineboot </dev/null >/dev/null 2>&1
    # wineboot leaves the desktop (explorer.exe /desktop) to the first program that touches
    # user32; that program then races the desktop's start and sometimes never gets its window
    # (seen as a test hanging before its first child). One user32 call here starts it.
    wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
    pgrep -x explorer.exe >/dev/null || { echo "the Wine desktop did not start" >&2; exit 1; }
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
