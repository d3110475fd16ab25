#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CTest fixture "reference_services": the reference record service (emulator mode, project
# demo-mirlos, SQLite in STATE_DIR) and points service on free ports of 127.0.0.1.
#
#   reference_services.sh start STATE_DIR SERVICES_BIN   writes STATE_DIR/record-url, points-url
#   reference_services.sh stop STATE_DIR
set -euo pipefail
action=$1
state=$2

stop() {
  for pidfile in "$state"/*.pid; do
    [[ -e $pidfile ]] || continue
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  done
}

# Starts a service with --port 0 and writes the address it announces to STATE_DIR/NAME-url.
start_service() {  # name program arguments...
  local name=$1
  shift
  "$@" --port 0 >"$state/$name.log" 2>&1 &
  echo $! >"$state/$name.pid"
  for _ in $(seq 1 200); do
    local url
    url=$(sed -n 's/.* listening on \(http:[^ ]*\)$/\1/p' "$state/$name.log")
    if [[ -n $url ]]; then
      echo "$url" >"$state/$name-url"
      return 0
    fi
    kill -0 "$(cat "$state/$name.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "$name did not start; its log:" >&2
  cat "$state/$name.log" >&2
  return 1
}

case $action in
start)
  bin=$3
  mkdir -p "$state"
  stop
  rm -f "$state"/*-url "$state/records.sqlite"
  start_service record "$bin/mirlo-record-service" --mode emulator --project demo-mirlos \
    --database "$state/records.sqlite"
  start_service points "$bin/mirlo-points-service"
  ;;
stop)
  stop
  ;;
esac
