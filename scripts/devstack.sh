#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The local development stack, every server on loopback at the ports the development build's
# configuration (config/devstack.cmake) points at:
#   Firebase Authentication emulator 9099 (project demo-mirlos), provider facade 9199,
#   Google OAuth stand-in 9400, record service 8080, points service 8081.
#
#   scripts/devstack.sh start STATE_DIR     starts them all and waits until each answers
#   scripts/devstack.sh stop STATE_DIR      stops what start started
#
# The services come from build/dev/services/bin, or from MIRLO_SERVICES_BIN (another build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

action=${1:-}
state=${2:-}
if [[ -z $action || -z $state ]]; then
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
fi
mkdir -p "$state"
state=$(cd "$state" && pwd)
services_bin=${MIRLO_SERVICES_BIN:-$root/build/dev/services/bin}
source devstack/process_identity.sh
ports=(9099 9400 9199 8080 8081)
config() { sed -n "s/^set(MIRLO_$1 *\"\\(.*\\)\")/\\1/p" config/devstack.cmake; }

# Ready means: our process still runs, the address answers, and the port is held by our
# process (not by another program that happened to listen there).
wait_for() {  # name port url
  local pid
  pid=$(remembered_process "$state/$1.pid") || pid=
  for _ in $(seq 1 300); do
    if [[ -z $pid ]] || ! kill -0 "$pid" 2>/dev/null; then
      echo "devstack: $1 ended before it answered; its log:" >&2
      tail -n 20 "$state/$1.log" >&2
      return 1
    fi
    if curl -s -o /dev/null "$3"; then
      if ! ss -Hltnp "sport = :$2" | grep -q "pid=$pid,"; then
        echo "devstack: port $2 answers, but not from $1 (pid $pid)" >&2
        return 1
      fi
      return 0
    fi
    sleep 0.5
  done
  echo "devstack: $1 did not answer at $3" >&2
  return 1
}

start_background() {  # name command...
  local name=$1
  shift
  setsid "$@" >"$state/$name.log" 2>&1 </dev/null &
  remember_process $! "$state/$name.pid"
}

case $action in
start)
  for port in "${ports[@]}"; do
    if [[ -n $(ss -Hltn "sport = :$port") ]]; then
      echo "devstack: port $port is already in use by another program:" >&2
      ss -Hltnp "sport = :$port" >&2
      exit 1
    fi
  done
  devstack/auth-emulator/start.sh 9099 "$state/auth-emulator" demo-mirlos
  if [[ -f devstack/oidc/server.mjs ]]; then
    start_background oidc node devstack/oidc/server.mjs --client-id "$(config GOOGLE_CLIENT_ID)" \
      --client-secret "$(config GOOGLE_CLIENT_SECRET)" --port 9400
    wait_for oidc 9400 http://127.0.0.1:9400/.well-known/openid-configuration
    start_background facade node devstack/oidc/facade.mjs --emulator http://127.0.0.1:9099 \
      --oidc http://127.0.0.1:9400 --port 9199
    wait_for facade 9199 http://127.0.0.1:9199/
  fi
  start_background record-service "$services_bin/mirlo-record-service" --port 8080 \
    --database "$state/records.sqlite" --mode emulator --project demo-mirlos
  start_background points-service "$services_bin/mirlo-points-service" --port 8081
  wait_for record-service 8080 http://127.0.0.1:8080/
  wait_for points-service 8081 http://127.0.0.1:8081/
  echo "devstack: running (logs in $state)"
  ;;
stop)
  for pidfile in "$state"/*.pid; do
    [[ -e $pidfile ]] || continue
    # Only a process this script started: a PID file left from before a reboot names another.
    if pid=$(remembered_process "$pidfile"); then
      kill -- -"$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    fi
    rm -f "$pidfile"
  done
  devstack/auth-emulator/stop.sh "$state/auth-emulator" || true
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
