#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the staged Windows build (scripts/windows/build.sh) and its installer
# (scripts/windows/make-installer.sh) under Wine with the real engine, on the X display of the
# caller (an Xvfb of at least 3000x2000: the Wine desktop's size), in a private Wine prefix, and
# keeps a picture of each run:
#   - at 96 and at 144 DPI the window comes up with the consent page drawn, at the host's
#     rectangle for that DPI (10,10 1280x720 and 15,15 1920x1080), and closing it ends the
#     program with 0. The time from the start to the drawn page is printed;
#   - with Wine's locale Japanese the page is drawn in other texts than the English one;
#   - with AppsUseLightTheme 0 in the registry the page is dark; set to 0 while the program runs
#     and announced (WM_SETTINGCHANGE "ImmersiveColorSet"), the light page turns dark;
#   - a change of the display languages announced while it runs is read again;
#   - closing ends the program with 0 on Direct3D 11, OpenGL and the software renderer, each
#     with the render loop left to the product and with the basic loop;
#   - the installer installs silently into %LOCALAPPDATA%\Programs\MIRLO (every file of the
#     stage and the uninstaller), the installed mirlo.exe comes up in the same way, and the
#     registered silent uninstall removes the folder and the Uninstall key.
#
#   scripts/windows/wine-proofs.sh STAGE_DIR INSTALLER OUT_DIR
#
set -euo pipefail
(($# == 3)) || { echo "usage: $0 STAGE_DIR INSTALLER OUT_DIR" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(cd "$1" && pwd)
installer=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mkdir -p "$3"
out=$(cd "$3" && pwd)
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
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# Closes mirlo.exe as a user does and sets closed_status to the exit status of PID, the Wine
# process that started it (waited for here, not in a subshell); a program still running 20 s
# later is ended by force.
close_program() { # PID
  local pid=$1 i
  closed_status=0
  # taskkill without /f posts WM_CLOSE to the program's windows, as closing the window does.
  wine_quiet taskkill /im mirlo.exe || true
  for ((i = 0; i < 40; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -0 "$pid" 2>/dev/null && wine_quiet taskkill /f /im mirlo.exe
  wait "$pid" || closed_status=$?
}

# NAME PROGRAM DPI X Y W H [ENVIRONMENT] [WHILE_RUNNING]: PROGRAM as cmd sees it; ENVIRONMENT
# the variables Wine runs with (VAR=VALUE ...: LC_ALL, from which Wine takes the Windows locale;
# WINEDEBUG); WHILE_RUNNING a command run once the page is drawn (the picture before it is
# NAME-before.png), before the page's picture is taken.
consent_page() {
  local name=$1 program=$2 dpi=$3 x=$4 y=$5 w=$6 h=$7 environment=${8:-} while_running=${9:-}
  local picture=$out/$name.png log=$out/$name.log
  local started pid drawn='' count=0 status
  wine_quiet reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
  started=$(date +%s.%N)
  env $environment "$wine_scripts/wine-run.sh" cmd /c \
    "set QT_QUICK_BACKEND=software&& set QT_ASSUME_STDERR_HAS_CONSOLE=1&& $program" \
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
  if [ -n "$while_running" ]; then
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$name-before.png"
    $while_running
    sleep 2
  fi
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$picture"
  close_program "$pid"
  status=$closed_status
  if [ -n "$drawn" ] && ((status == 0)); then
    printf '%s, %s DPI: consent page drawn %.1f s after the start (%s colours), exit 0: %s\n' \
      "$name" "$dpi" "$(awk "BEGIN { print $drawn - $started }")" "$count" "$picture"
  else
    fail "$name, $dpi DPI: FAILED (drawn: ${drawn:-no}, $count colours, exit $status), log: $log"
  fi
}

installed_files() { # the installation folder's files, as the stage's paths
  local folder
  folder=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/MIRLO' -type d | head -n 1)
  [ -z "$folder" ] || (cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort)
}

installer_round() {
  local started=$SECONDS uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\MIRLO'
  wine_quiet "$installer" /S || fail "the silent installation failed"
  diff <({ (cd "$stage" && find . -type f -printf '%P\n'); echo uninstall.exe; } | LC_ALL=C sort) \
    <(installed_files) >/dev/null || fail "the installed files are not the stage's"
  wine_quiet reg query "$uninstall_key" || fail "no Uninstall key after installing"
  echo "installed $(installed_files | wc -l) files in $((SECONDS - started)) s"
  consent_page installed-96dpi '%LOCALAPPDATA%\Programs\MIRLO\mirlo.exe' 96 10 10 1280 720
  # The uninstaller runs on from a copy of itself: its folder is gone a moment later.
  wine_quiet cmd /c '%LOCALAPPDATA%\Programs\MIRLO\uninstall.exe /S' || fail "the silent uninstall failed"
  for ((i = 0; i < 40; i++)); do
    [ -n "$(installed_files)" ] || break
    sleep 0.5
  done
  [ -z "$(installed_files)" ] || fail "files left after uninstalling: $(installed_files | head -n 3)"
  ! wine_quiet reg query "$uninstall_key" || fail "the Uninstall key is left after uninstalling"
  echo "installed, started and uninstalled in $((SECONDS - started)) s"
}

stage_program="Z:${stage//\//\\}\\mirlo.exe"
consent_page consent-96dpi "$stage_program" 96 10 10 1280 720
consent_page consent-144dpi "$stage_program" 144 15 15 1920 1080
# Wine takes the Windows locale from the Unix one; the page follows it. Only the texts differ
# from the English page (two pictures of the same page differ in no pixel).
consent_page consent-ja-96dpi "$stage_program" 96 10 10 1280 720 LC_ALL=ja_JP.UTF-8
differing=$(compare -metric AE "$out/consent-96dpi.png" "$out/consent-ja-96dpi.png" null: 2>&1 || true)
if ((differing > 1000)); then
  echo "consent-ja-96dpi: $differing pixels differ from the English page"
else
  fail "consent-ja-96dpi: only $differing pixels differ from the English page"
fi
# The registry colour reader: with AppsUseLightTheme 0 the page is dark (the mean grey of the
# window below a quarter, while the light page's is above three quarters).
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
wine_quiet reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 0 /f
consent_page consent-dark-96dpi "$stage_program" 96 10 10 1280 720
wine_quiet reg delete "$personalize" /v AppsUseLightTheme /f || true
grey() { convert "$out/$1.png" -colorspace Gray -format '%[fx:int(100 * mean)]' info:; }
expect_dark() { # DARK LIGHT: two pictures' names
  local dark light
  dark=$(grey "$1") light=$(grey "$2")
  if ((dark < 25 && light > 75)); then
    echo "$1: mean grey $dark % ($2: $light %)"
  else
    fail "$1: mean grey $dark %, $2's $light %"
  fi
}
expect_dark consent-dark-96dpi consent-96dpi
# The page follows the theme while it runs: the user's choice changes, then Windows announces it.
turn_dark() {
  wine_quiet reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 0 /f
  wine_quiet "$settings_tool" broadcast ImmersiveColorSet
}
settings_tool=$out/system_settings.exe
x86_64-w64-mingw32-g++-posix -municode -O1 -static -o "$settings_tool" \
  "$source_dir/scripts/windows/proof-tools/system_settings.cpp"
consent_page consent-turns-dark-96dpi "$stage_program" 96 10 10 1280 720 "" turn_dark
wine_quiet reg delete "$personalize" /v AppsUseLightTheme /f || true
expect_dark consent-turns-dark-96dpi consent-turns-dark-96dpi-before
# A change of the display languages, announced (WM_SETTINGCHANGE "intl"), makes the program read
# them again. Wine cannot show the page change: it takes a process's UI languages from its Unix
# locale at the start, and nothing changes them later (neither PreferredUILanguages nor
# LocaleName in the registry). So the proof is Wine's trace of the calls that read them: more
# after the announcement than before it.
language_reads() {
  grep -c 'Call KERNEL32.GetUserPreferredUILanguages' "$out/consent-rereads-languages-96dpi.log" || true
}
announce_languages() {
  reads_before=$(language_reads)
  wine_quiet "$settings_tool" broadcast intl
}
relay_key='HKCU\Software\Wine\Debug'
wine_quiet reg add "$relay_key" /v RelayInclude /d GetUserPreferredUILanguages /f
consent_page consent-rereads-languages-96dpi "$stage_program" 96 10 10 1280 720 WINEDEBUG=+relay \
  announce_languages
wine_quiet reg delete "$relay_key" /v RelayInclude /f || true
reads_after=$(language_reads)
if ((reads_before > 0 && reads_after > reads_before)); then
  echo "consent-rereads-languages-96dpi: the display languages read $reads_before times at the start, $((reads_after - reads_before)) after \"intl\""
else
  fail "consent-rereads-languages-96dpi: the display languages read ${reads_before:-0} times at the start, $((reads_after - ${reads_before:-0})) after \"intl\""
fi

# Closing ends the program with 0 on each graphics backend Windows may use, with the render loop
# the product leaves to Qt and with each one set from outside where Wine ends it. Only the
# software renderer draws the embedded view under Wine, so the others prove the shutdown alone.
# The threaded loop set from outside does not end (the mingw-w64 runtime's exit: see the README).
shutdown_rows=(
  'QT_QUICK_BACKEND=software'
  'QT_QUICK_BACKEND=software QSG_RENDER_LOOP=basic'
  'QSG_RHI_BACKEND=d3d11'
  'QSG_RHI_BACKEND=d3d11 QSG_RENDER_LOOP=basic'
  'QSG_RHI_BACKEND=opengl'
  'QSG_RHI_BACKEND=opengl QSG_RENDER_LOOP=basic'
)
for row in "${shutdown_rows[@]}"; do
  settings=''
  for variable in $row; do settings+="set $variable&& "; done
  log=$out/shutdown.log
  "$wine_scripts/wine-run.sh" cmd /c "${settings}$stage_program" </dev/null >"$log" 2>&1 &
  sleep 8  # up and running: the page is drawn 4-8 s after the start
  close_program $!
  if ((closed_status == 0)); then
    echo "shutdown with $row: exit 0"
  else
    fail "shutdown with $row: exit $closed_status (a hung program is ended by force), log: $log"
  fi
done

installer_round
wine_quiet reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f || true
((failures == 0))
