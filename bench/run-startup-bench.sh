#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: time from process start to the first frame on screen, and peak memory,
# of the staged `mirlo` and of a minimal Qt Quick Material window, in the same run, on the same
# X server (Xvfb, xcb, OpenGL through llvmpipe). Usage: bench/run-startup-bench.sh [runs]
# after `cmake --build build/dev`. The application runs as a user would start it: its own
# session bus and unlocked keychain, a scratch home.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/dev"
runs=${1:-5}
scratch="$build/bench/scratch"
rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"

exec env HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
  XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share" \
  xvfb-run -a dbus-run-session -- sh -c '
    printf "\n" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    exec "$0/bench/mirlo_startup_bench" "$0/bench/mirlo_bench_first_frame_probe.so" "$1" \
      "minimal=$0/bench/mirlo_bench_minimal_window" "mirlo=$0/stage/mirlo"
  ' "$build" "$runs"
