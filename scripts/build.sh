#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one configuration of CMakePresets.json: dev (the default), asan or clang.
#   scripts/build.sh [PRESET] [extra cmake configure arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=dev
if [[ ${1:-} =~ ^(dev|asan|clang)$ ]]; then
  preset=$1
  shift
fi
# One compiler cache for every clone of the repository on this machine: paths below the
# repository are hashed relative to it.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-15G}
cmake --preset "$preset" "$@"
cmake --build --preset "$preset"
