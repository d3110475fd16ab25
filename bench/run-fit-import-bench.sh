#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The watch import's figures: time and peak memory of each crafted file at the reader's caps,
# read alone and through the import page's state. Usage: bench/run-fit-import-bench.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
cmake --build "$build" --target mirlo_bench_fit_import
exec "$build/bench/fit_import/mirlo_bench_fit_import"
