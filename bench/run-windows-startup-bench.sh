#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark of the Windows build under Wine: the staged mirlo.exe (scripts/windows/build.sh)
# beside the minimal Qt Quick window (bench/minimal_window, built for Windows with the same Qt),
# launched in turn RUNS times each, in one Wine prefix, both drawn by Qt Quick's software
# renderer. For each launch bench/windows/startup_probe.exe prints the time from the process's
# start to its first drawn frame (mirlo.exe: the consent page) and the peak working set; the
# medians and their ratios close the output.
#
#   bench/run-windows-startup-bench.sh [RUNS]
#
# On the caller's X display (at least 3000x2000), or on an Xvfb of its own when DISPLAY is unset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 3000x2000x24' "$0" "$@"
fi
stage=$root/build/windows/stage
[ -f "$stage/mirlo.exe" ] || { echo "no $stage/mirlo.exe: run scripts/windows/build.sh" >&2; exit 1; }
qt=${MIRLO_WINDOWS_QT:-$(cat "${MIRLO_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirlo/windows-deps}/prefix")}
build=$root/build/windows-bench

nice -n 19 cmake -S "$root/bench/windows" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  --toolchain "$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-shared-runtime.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
nice -n 19 cmake --build "$build" >/dev/null

# The yardstick runs from a copy of the stage, so that both programs load the same Qt files
# the same way (qt.conf, plug-ins, QML modules); stage.sh adds what it needs beyond mirlo.exe.
minimal=$build/minimal-stage
rm -rf "$minimal"
cp -r "$stage" "$minimal"
cp "$build/mirlo_bench_minimal_window.exe" "$minimal/"
"$root/scripts/windows/stage.sh" "$minimal" "$qt" >/dev/null

wine_scripts=$root/host/windows/tests/scripts
export WINEPREFIX=$build/wineprefix
"$wine_scripts/wine-prefix.sh" start
trap '"$wine_scripts/wine-prefix.sh" stop' EXIT

probe="Z:${build//\//\\}\\startup_probe.exe"
declare -A programs=(
  [minimal]="Z:${minimal//\//\\}\\mirlo_bench_minimal_window.exe"
  [mirlo]="Z:${stage//\//\\}\\mirlo.exe"
)
declare -A times=() peaks=()
for ((run = 1; run <= runs; run++)); do
  for name in minimal mirlo; do
    line=$("$wine_scripts/wine-run.sh" "$probe" QT_QUICK_BACKEND=software "${programs[$name]}" \
      </dev/null 2>/dev/null | tr -d '\r' | grep '^first_frame_ms=') ||
      { echo "run $run, $name: failed: $line" >&2; exit 1; }  # the program's own output aside
    echo "run $run, $name: $line"
    eval "${line// /; }"  # first_frame_ms, peak_working_set_kib, exit
    times[$name]+="$first_frame_ms "
    peaks[$name]+="$peak_working_set_kib "
  done
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for name in minimal mirlo; do
  printf '%-8s median first frame %6.0f ms, median peak working set %7.1f MiB (%d runs)\n' "$name" \
    "$(median <<<"${times[$name]}")" "$(awk "BEGIN { print $(median <<<"${peaks[$name]}") / 1024 }")" "$runs"
done
awk -v t1="$(median <<<"${times[minimal]}")" -v t2="$(median <<<"${times[mirlo]}")" \
  -v m1="$(median <<<"${peaks[minimal]}")" -v m2="$(median <<<"${peaks[mirlo]}")" \
  'BEGIN { printf "mirlo / minimal: time %.2fx (goal 1.3x), memory %.2fx (goal 1.2x)\n", t2 / t1, m2 / m1 }'
