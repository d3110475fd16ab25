#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds MIRLO for Windows with mingw-w64 (the preset "windows") on the Qt for Windows that
# scripts/windows/build-deps.sh made, and stages it: build/windows/stage then runs on Windows as
# it is (scripts/windows/stage.sh).
#   scripts/windows/build.sh [extra cmake configure arguments]
# The Qt prefix is the one build-deps.sh recorded, or $MIRLO_WINDOWS_QT. Builds at low priority
# with $MIRLO_WINDOWS_JOBS jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/../.."
cache_root=${MIRLO_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirlo/windows-deps}
if [ -z "${MIRLO_WINDOWS_QT:-}" ]; then
  [ -f "$cache_root/prefix" ] || {
    echo "no Qt for Windows in $cache_root: run scripts/windows/build-deps.sh first" >&2
    exit 1
  }
  MIRLO_WINDOWS_QT=$(cat "$cache_root/prefix")
fi
export MIRLO_WINDOWS_QT
# The compiler cache of the Linux builds (scripts/build.sh), keyed by the compiler as well.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-15G}

started=$SECONDS
nice -n 19 cmake --preset windows "$@"
nice -n 19 cmake --build --preset windows --parallel "${MIRLO_WINDOWS_JOBS:-2}"
echo "built in $((SECONDS - started)) s"
scripts/windows/stage.sh build/windows/stage "$MIRLO_WINDOWS_QT"
