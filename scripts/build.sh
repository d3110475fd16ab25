#!/usr/bin/env bash
# Configures and builds the development build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev "$@"
cmake --build --preset dev
