#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows proofs: takes Qt for Windows from the shared archive (or builds it:
# scripts/windows/build-deps.sh) and checks that it works at another path, builds MIRLO for
# Windows on it and stages it (scripts/windows/build.sh), makes the installer
# (scripts/windows/make-installer.sh), then runs the stage and the installer under Wine with the
# real engine on a private X server (scripts/windows/wine-proofs.sh), then the journey through
# them against the development stack (scripts/windows/wine-journey.sh), printing each step's
# time. Pictures and logs land in build/windows/proofs and build/windows/journey.
#   scripts/test-windows.sh [extra cmake configure arguments]
# scripts/test.sh runs it after the Linux builds.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { # NAME COMMAND...
  local name=$1 started=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - started)) s"
}

step "Qt for Windows" scripts/windows/build-deps.sh
step "Qt for Windows at another path" scripts/windows/check-prefix-elsewhere.sh
step "build and stage" scripts/windows/build.sh "$@"
step "installer" nice -n 19 scripts/windows/make-installer.sh build/windows/stage build/windows
step "proofs under Wine" xvfb-run -a -s "-screen 0 3000x2000x24 -noreset" \
  scripts/windows/wine-proofs.sh build/windows/stage build/windows/mirlo-setup-1.0.1.exe \
  build/windows/proofs
# The journey test and its Windows probes come from the Linux dev build.
step "journey test (dev build)" sh -c 'cmake --preset dev >/dev/null && cmake --build --preset dev --target tst_journey journey_windows_probes'
step "journey under Wine" xvfb-run -a -s "-screen 0 3000x2000x24" \
  scripts/windows/wine-journey.sh build/windows/stage build/windows/mirlo-setup-1.0.1.exe \
  build/windows/journey
