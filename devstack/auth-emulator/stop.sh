#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stops the auth emulator that start.sh started with the same STATE_DIR.
#
#   stop.sh STATE_DIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 STATE_DIR" >&2
  exit 2
fi
source "$(dirname "${BASH_SOURCE[0]}")/../process_identity.sh"
pid_file=$1/pid
[[ -f $pid_file ]] || exit 0
rm -f "$1/port"
# Only the emulator start.sh started: a PID file left from before a reboot names another process.
if ! pid=$(remembered_process "$pid_file"); then
  rm -f "$pid_file"
  exit 0
fi

# start.sh runs the CLI as the leader of its own process group: the group holds the CLI and
# every child it started, and nothing else.
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM -- "-$pid" 2>/dev/null || true
  for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  kill -KILL -- "-$pid" 2>/dev/null || true
fi
rm -f "$pid_file"
