#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows proofs: builds MIRLO for Windows on the Qt for Windows of
# scripts/windows/build-deps.sh and stages it (scripts/windows/build.sh), makes the installer
# (scripts/windows/make-installer.sh), then runs the stage and the installer under Wine with the
# real engine on a private X server (scripts/windows/wine-proofs.sh), then the journey through
# them against the development stack (scripts/windows/wine-journey.sh), printing each step's
# time. Pictures and logs land in build/windows/proofs and build/windows/journey.
#   scripts/test-windows.sh [extra cmake configure arguments]
# Not part of scripts/test.sh: it needs the Qt for Windows built first (hours, once per machine).
set -euo pipefail
cd "$(dirname "$0")/.."

step() { # NAME COMMAND...
  local name=$1 started=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - started)) s"
}

step "build and stage" scripts/windows/build.sh "$@"
step "installer" nice -n 19 scripts/windows/make-installer.sh build/windows/stage build/windows
step "proofs under Wine" xvfb-run -a -s "-screen 0 3000x2000x24" \
  scripts/windows/wine-proofs.sh build/windows/stage build/windows/mirlo-setup-1.0.1.exe \
  build/windows/proofs
# The journey test and its Windows probes come from the Linux dev build.
step "journey test (dev build)" sh -c 'cmake --preset dev >/dev/null && cmake --build --preset dev --target tst_journey journey_windows_probes'
step "journey under Wine" xvfb-run -a -s "-screen 0 3000x2000x24" \
  scripts/windows/wine-journey.sh build/windows/stage build/windows/mirlo-setup-1.0.1.exe \
  build/windows/journey
