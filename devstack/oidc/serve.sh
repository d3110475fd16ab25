#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts or stops one server of this folder in the background (CTest fixtures, the README's run).
#
#   serve.sh start STATE_DIR SCRIPT [ARGS...]   # writes STATE_DIR/url once it listens
#   serve.sh stop STATE_DIR
#
# The port is PORT from the environment, 0 when unset: tests share this machine with other
# runs, so they let the system hand out a free port and read the address from STATE_DIR/url.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../process_identity.sh"
action=$1 state=$2
shift 2

stop() {
  [ -f "$state/pid" ] || return 0
  local pid
  # Only the server this script started: a PID file left from before a reboot names another.
  pid=$(remembered_process "$state/pid") || pid=
  rm -f "$state/pid" "$state/url"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

case $action in
  start)
    if [ ! -d "$here/node_modules/oidc-provider" ]; then
      echo "serve.sh: run 'npm ci --ignore-scripts' in $here first" >&2
      exit 1
    fi
    mkdir -p "$state"
    stop
    script=$1
    shift
    # Detached, with its output in a file: CTest waits for every open end of its pipes.
    setsid node "$here/$script" --port "${PORT:-0}" --url-file "$state/url" "$@" \
      </dev/null >"$state/log" 2>&1 &
    pid=$!
    remember_process "$pid" "$state/pid"
    for _ in $(seq 1 200); do
      if [ -s "$state/url" ]; then
        echo "$script listening at $(cat "$state/url")"
        exit 0
      fi
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      sleep 0.1
    done
    echo "serve.sh: $script did not start:" >&2
    cat "$state/log" >&2
    stop
    exit 1
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start STATE_DIR SCRIPT [ARGS...] | stop STATE_DIR" >&2
    exit 2
    ;;
esac
