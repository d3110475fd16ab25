#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the application and runs it against the local development stack (see devstack.sh).
# Extra arguments go to the application. The stack stops when the application ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

state=$PWD/build/devstack
scripts/devstack.sh stop "$state" >/dev/null 2>&1 || true
trap 'scripts/devstack.sh stop "$state"' EXIT
scripts/devstack.sh start "$state"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display: starting the application on a virtual display (xvfb-run)." >&2
  xvfb-run -a -s "-screen 0 1920x1200x24" build/dev/stage/mirlo "$@"
else
  build/dev/stage/mirlo "$@"
fi
