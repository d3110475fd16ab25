#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite, from a fresh Debian 12 machine (as root): installs what it needs, then
# builds and tests each configuration in turn under a virtual display and a private D-Bus
# session: dev (GCC), asan (GCC with AddressSanitizer and UndefinedBehaviorSanitizer) and clang
# (clang-16); then windows: MIRLO built for Windows on Qt for Windows, staged, packed in its
# installer and run under Wine with the real engine (scripts/test-windows.sh). MIRLO_TEST_PRESETS
# picks others, e.g. MIRLO_TEST_PRESETS=dev for a quick run. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Everything a test needs is installed above, so under this command no test may skip for want
# of something (a PostgreSQL server, a network namespace, ...): it fails, naming what is missing.
# Without it (a developer's quick ctest run) such tests skip, and ctest counts them as skipped.
export MIRLO_TEST_REQUIRE_ALL=1

failed=()
summary=()
# The compiler cache's share of a build: hits against misses, from its counters.
cache_hits() {
  ccache --print-stats | awk -F'\t' '$1 ~ /^(direct|preprocessed)_cache_hit$/ { hit += $2 }
    $1 == "cache_miss" { miss = $2 } END { total = hit + miss
    printf "%d of %d compilations from the cache (%d%%)", hit, total, total ? 100 * hit / total : 0 }'
}
# The ten slowest tests of the last run, from the times ctest keeps. sed reads to the end, where
# head would leave sort writing into a closed pipe (SIGPIPE, which pipefail made the run's exit).
slowest_tests() {
  awk 'NF == 3 && $2 > 0 { printf "%8.1f s  %s\n", $3, $1 }' "build/$1/Testing/Temporary/CTestCostData.txt" 2>/dev/null |
    sort -rn | sed -n '1,10p'
}
for preset in ${MIRLO_TEST_PRESETS:-dev asan clang windows}; do
  started=$SECONDS
  echo "=== $preset: build"
  ccache --zero-stats >/dev/null
  if [[ $preset == windows ]]; then
    if scripts/test-windows.sh; then
      summary+=("windows: built and proven under Wine in $((SECONDS - started)) s, $(cache_hits)")
    else
      summary+=("windows: FAILED after $((SECONDS - started)) s")
      failed+=("$preset")
    fi
  elif scripts/build.sh "$preset"; then
    built=$SECONDS
    summary+=("$preset: built in $((built - started)) s, $(cache_hits)")
    echo "=== $preset: tests"
    # -noreset: the display outlives its clients. By default the server starts afresh whenever
    # its last client leaves (Wine's, when its prefix stops), and a test connecting just then is
    # refused (host.linux, once).
    if MIRLO_TEST_PRESET=$preset xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" \
         dbus-run-session -- scripts/test-session.sh "$@"; then
      summary+=("$preset: tests passed in $((SECONDS - built)) s")
    else
      summary+=("$preset: tests FAILED after $((SECONDS - built)) s")
      failed+=("$preset")
    fi
    summary+=("$preset: the slowest tests:" "$(slowest_tests "$preset")")
  else
    summary+=("$preset: build FAILED after $((SECONDS - started)) s")
    failed+=("$preset")
  fi
done
printf '%s\n' "${summary[@]}"
((${#failed[@]} == 0))
