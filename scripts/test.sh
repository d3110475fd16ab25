#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite, from a fresh Debian 12 machine (as root): installs what it needs, then
# builds and tests each configuration in turn under a virtual display and a private D-Bus
# session: dev (GCC), asan (GCC with AddressSanitizer and UndefinedBehaviorSanitizer) and clang
# (clang-16). MIRLO_TEST_PRESETS picks others, e.g. MIRLO_TEST_PRESETS=dev for a quick run.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

failed=()
summary=()
for preset in ${MIRLO_TEST_PRESETS:-dev asan clang}; do
  started=$SECONDS
  echo "=== $preset: build"
  if scripts/build.sh "$preset" &&
     echo "=== $preset: tests" &&
     MIRLO_TEST_PRESET=$preset xvfb-run -a -s "-screen 0 1920x1200x24" \
       dbus-run-session -- scripts/test-session.sh "$@"; then
    summary+=("$preset: passed in $((SECONDS - started)) s")
  else
    summary+=("$preset: FAILED after $((SECONDS - started)) s")
    failed+=("$preset")
  fi
done
printf '%s\n' "${summary[@]}"
((${#failed[@]} == 0))
