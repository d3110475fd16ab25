#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The insights page's first frame with 10 and with 10,000 swims (same backend: xcb under a
# virtual X display), five runs each, the two sizes taking turns so that a change of load
# touches both alike, and the ratio of the medians (the page aims at 2 or less). Usage: bench/run-insights-bench.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
if [ -z "${MIRLO_BENCH_DISPLAY:-}" ]; then
  cmake --build "$build" --target mirlo_bench_insights_page
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env MIRLO_BENCH_DISPLAY=1 "$0" "$build"
fi
declare -A times cpu
for run in 1 2 3 4 5; do
  for swims in 10 10000; do
    line=$(QT_QPA_PLATFORM=xcb "$build/bench/records/mirlo_bench_insights_page" "$swims" 2>/dev/null | grep '^swims:')
    echo "$line"
    times[$swims]+="$(sed -n 's/.*page: \([0-9]*\) ms.*/\1/p' <<<"$line") "
    cpu[$swims]+="$(sed -n 's/.*processor: \([0-9]*\) ms.*/\1/p' <<<"$line") "
  done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | sed -n 3p; }
small=$(median "${times[10]}") large=$(median "${times[10000]}")
awk -v s="$small" -v l="$large" 'BEGIN { printf "median first frame: %d ms (10 swims), %d ms (10,000 swims), ratio %.2f\n", s, l, l / s }'
small=$(median "${cpu[10]}") large=$(median "${cpu[10000]}")
awk -v s="$small" -v l="$large" 'BEGIN { printf "median processor time: %d ms (10 swims), %d ms (10,000 swims), ratio %.2f\n", s, l, l / s }'
