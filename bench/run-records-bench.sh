#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The swim log's figures: building the tab lists against a bare JSON parse, and the personal
# page's first frame and peak memory with 10 and with 10,000 swims (same backend: xcb under a
# virtual X display). Usage: bench/run-records-bench.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
if [ -z "${MIRLO_BENCH_DISPLAY:-}" ]; then
  cmake --build "$build" --target mirlo_bench_record_list mirlo_bench_personal_page
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env MIRLO_BENCH_DISPLAY=1 "$0" "$build"
fi
"$build/bench/records/mirlo_bench_record_list" 10000
for swims in 10 10000 10 10000; do
  QT_QPA_PLATFORM=xcb "$build/bench/records/mirlo_bench_personal_page" "$swims"
done
