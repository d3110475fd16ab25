#!/usr/bin/env bash
# Starts or stops one development-stack server for a CTest fixture, on a free port.
#
#   ctest-fixture.sh start STATE_DIR SCRIPT [ARGS...]   # writes STATE_DIR/url once it listens
#   ctest-fixture.sh stop STATE_DIR
#
# Several test runs share this machine, so every server takes a port the system hands out and
# tells its address through STATE_DIR/url; nothing listens on a fixed port.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
action=$1 state=$2
shift 2

stop() {
  [ -f "$state/pid" ] || return 0
  local pid
  pid=$(cat "$state/pid")
  rm -f "$state/pid" "$state/url"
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
      echo "ctest-fixture.sh: run 'npm ci --ignore-scripts' in $here first" >&2
      exit 1
    fi
    mkdir -p "$state"
    stop
    script=$1
    shift
    # Detached, with its output in a file: CTest waits for every open end of its pipes.
    setsid node "$here/$script" --port 0 --url-file "$state/url" "$@" \
      </dev/null >"$state/log" 2>&1 &
    pid=$!
    echo "$pid" >"$state/pid"
    for _ in $(seq 1 200); do
      if [ -s "$state/url" ]; then
        echo "$script listening at $(cat "$state/url")"
        exit 0
      fi
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      sleep 0.1
    done
    echo "ctest-fixture.sh: $script did not start:" >&2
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
