#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the staged Windows build (scripts/windows/build.sh) under Wine with the real engine, on the
# X display of the caller (an Xvfb of at least 3000x2000: the Wine desktop's size), in a private
# Wine prefix, and keeps a picture of each run:
#   - at 96 and at 144 DPI the window comes up with the consent page drawn, at the host's
#     rectangle for that DPI (10,10 1280x720 and 15,15 1920x1080), and closing it ends the
#     program with 0. The time from the start to the drawn page is printed.
#
#   scripts/windows/wine-proofs.sh STAGE_DIR OUT_DIR
#
# Qt Quick draws with its software renderer here: the view is a child window of the host's, and
# under Wine 8 on Xvfb a child window drawn with OpenGL (Wine's WGL on Mesa) stays black, while
# Direct3D 11 (wined3d, Qt's default on Windows) shows only the clear colour even in a top-level
# window. The product selects no backend; this run sets it from outside, through cmd: variables
# named QT_* do not reach a program started by Wine here (QSG_* do).
set -euo pipefail
(($# == 2)) || { echo "usage: $0 STAGE_DIR OUT_DIR" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run -s '-screen 0 3000x2000x24'" >&2; exit 1; }

wine_scripts=$source_dir/host/windows/tests/scripts
export WINEPREFIX=${MIRLO_WINE_PREFIX:-$out/wineprefix}
"$wine_scripts/wine-prefix.sh" start
trap '"$wine_scripts/wine-prefix.sh" stop' EXIT

wine_quiet() { "$wine_scripts/wine-run.sh" "$@" </dev/null >/dev/null 2>&1; }

# The number of colours in the window's lower seven eighths, below its title bar: one while the
# client area is empty, hundreds once the page's text and images are drawn.
colours() { # PICTURE W H X Y
  convert "$1" -crop "$(($2 - 16))x$(($3 * 7 / 8 - 8))+$(($4 + 8))+$(($5 + $3 / 8))" +repage \
    -format %k info:
}

failures=0
consent_page() { # DPI X Y W H
  local dpi=$1 x=$2 y=$3 w=$4 h=$5 picture=$out/consent-$1dpi.png log=$out/mirlo-$1dpi.log
  local started pid drawn= count=0 status
  wine_quiet reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
  started=$(date +%s.%N)
  "$wine_scripts/wine-run.sh" cmd /c \
    "set QT_QUICK_BACKEND=software&& set QT_ASSUME_STDERR_HAS_CONSOLE=1&& Z:${stage//\//\\}\\mirlo.exe" \
    </dev/null >"$log" 2>&1 &
  pid=$!
  for ((i = 0; i < 120; i++)); do
    sleep 0.5
    import -window root "$picture"
    count=$(colours "$picture" "$w" "$h" "$x" "$y")
    if ((count > 100)); then
      drawn=$(date +%s.%N)
      break
    fi
  done
  # The page has settled (fonts, images) a moment after its first frame.
  sleep 2
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$picture"
  # taskkill without /f posts WM_CLOSE to the program's windows, as closing the window does.
  wine_quiet taskkill /im mirlo.exe || true
  for ((i = 0; i < 40; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -0 "$pid" 2>/dev/null && wine_quiet taskkill /f /im mirlo.exe
  status=0
  wait "$pid" || status=$?
  if [ -n "$drawn" ] && ((status == 0)); then
    printf '%s DPI: consent page drawn %.1f s after the start (%s colours), exit 0: %s\n' \
      "$dpi" "$(awk "BEGIN { print $drawn - $started }")" "$count" "$picture"
  else
    echo "$dpi DPI: FAILED (drawn: ${drawn:-no}, $count colours, exit $status), log: $log" >&2
    failures=$((failures + 1))
  fi
}

consent_page 96 10 10 1280 720
consent_page 144 15 15 1920 1080
wine_quiet reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f || true
((failures == 0))
