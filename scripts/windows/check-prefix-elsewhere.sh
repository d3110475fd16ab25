#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves that Qt for Windows from build-deps.sh works wherever its cache lies: unpacks the shared
# archive into a scratch cache (another path than the one it was made at), builds a small Qt
# Quick program with a QML module on it, the way the product's "windows" preset does (Qt's
# toolchain file told where our mingw-w64 toolchain file is), and checks that the program is a
# Windows one.
#   scripts/windows/check-prefix-elsewhere.sh [SCRATCH_DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=${1:-$(mktemp -d /tmp/mirlo-prefix-elsewhere.XXXXXX)}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
trap 'rm -rf "$scratch"' EXIT

MIRLO_WINDOWS_DEPS_CACHE=$scratch/cache "$repo/scripts/windows/build-deps.sh" >"$scratch/deps.log" 2>&1 ||
  { cat "$scratch/deps.log" >&2; exit 1; }
prefix=$(cat "$scratch/cache/prefix")
case $prefix in
  "$scratch"/*) ;;
  *) echo "the prefix is not in the scratch cache: $prefix" >&2; exit 1 ;;
esac
cmake -G Ninja -S "$repo/scripts/windows/prefix-check" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-shared-runtime.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR= >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; exit 1; }
cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; exit 1; }
file "$scratch/build/prefix_check.exe" | grep -q 'PE32+ executable (GUI) x86-64' ||
  { file "$scratch/build/prefix_check.exe" >&2; exit 1; }
# Nothing of the build may point into the cache the archive was made in.
if grep -rqs --include='*.ninja' --include=CMakeCache.txt "/root/.cache/mirlo/windows-deps" "$scratch/build"; then
  echo "the build refers to the archive's original path" >&2
  exit 1
fi
echo "Qt for Windows unpacked at $prefix builds a Qt Quick program"
