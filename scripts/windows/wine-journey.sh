#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The journey under Wine: the Linux dev build's journey test (tests/journey) drives the staged
# Windows program, and then the one its installer installs, started from a console under Wine
# in a private prefix with its virtual desktop, against the development stack
# (scripts/devstack.sh, taken under the stack's lock for as long as it runs). Each step's time
# is printed; the pictures land in OUT_DIR/pictures. Fails when any step fails.
#   scripts/windows/wine-journey.sh STAGE_DIR INSTALLER|- OUT_DIR
# Needs the dev build's tst_journey, its Windows probes and services (scripts/build.sh dev), and
# an X display of at least 3000x2000 (the Wine desktop).
set -euo pipefail
(($# == 3)) || { echo "usage: $0 STAGE_DIR INSTALLER|- OUT_DIR" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(cd "$1" && pwd)
installer=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run -s '-screen 0 3000x2000x24'" >&2; exit 1; }
dev=$source_dir/build/dev
journey=$dev/tests/journey
for needed in "$journey/tst_journey" "$journey/paths.env" "$journey/windows/credentials.exe"; do
  [ -e "$needed" ] || { echo "$needed is missing: build the dev configuration (scripts/build.sh dev)" >&2; exit 1; }
done

failures=0
step() { # NAME COMMAND...: runs on after a failure, which the exit status reports
  local name=$1 started=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  if ((status == 0)); then
    echo "== $name: $((SECONDS - started)) s"
  else
    echo "== $name: $((SECONDS - started)) s, FAILED (exit $status)"
    failures=$((failures + 1))
  fi
  return 0
}

wine_scripts=$source_dir/host/windows/tests/scripts
export WINEPREFIX=${MIRLO_WINE_PREFIX:-$out/wineprefix}
step "Wine prefix" "$wine_scripts/wine-prefix.sh" start
trap '"$wine_scripts/wine-prefix.sh" stop' EXIT
# A program that crashes ends (and the journey says so) instead of waiting behind Wine's dialog.
"$wine_scripts/wine-run.sh" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1

mapfile -t paths <"$journey/paths.env"
journey_of() { # PROGRAM FUNCTION...: each test function (or function:row) a step of its own
  local program=$1 function
  shift
  for function in "$@"; do
    step "$function ($(basename "$(dirname "$program")"))" env "${paths[@]}" PICTURE_DIR="$out/pictures" \
      SCRATCH_DIR="$out/scratch" MIRLO_JOURNEY_PROGRAM="$program" QTEST_FUNCTION_TIMEOUT=900000 \
      "$journey/tst_journey" "$function"
  done
}

installed_program() {
  find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/MIRLO/mirlo.exe' | head -n 1
}

# One stack on this machine at a time (fixed ports): the lock is held while it runs.
exec 9>"${MIRLO_DEVSTACK_LOCK:-/tmp/mirlo-devstack.lock}"
step "waiting for the development stack's lock" flock 9
state=$out/devstack
"$source_dir/scripts/devstack.sh" stop "$state" >/dev/null 2>&1 || true
step "development stack" env MIRLO_SERVICES_BIN="$dev/services/bin" "$source_dir/scripts/devstack.sh" start "$state"
trap '"$source_dir/scripts/devstack.sh" stop "$state" >/dev/null 2>&1 || true; "$wine_scripts/wine-prefix.sh" stop' EXIT

journey_of "$stage/mirlo.exe" signInAndOut:google addAndDeleteByHand signInAndOut:microsoft consentLinks
if [ "$installer" != - ]; then
  step "silent installation" "$wine_scripts/wine-run.sh" "$installer" /S
  if program=$(installed_program) && [ -n "$program" ]; then
    journey_of "$program" signInAndOut:google
  else
    echo "no installed mirlo.exe" >&2
    failures=$((failures + 1))
  fi
  step "silent uninstallation" "$wine_scripts/wine-run.sh" cmd /c '%LOCALAPPDATA%\Programs\MIRLO\uninstall.exe /S'
fi
echo "$failures failed steps"
((failures == 0))
