#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/devstack.sh must never signal a process it did not start, and must not report a
# stack as running when another program holds one of its ports.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
failures=0
passes=0
foreign=()
# A start that wrongly went ahead is stopped again.
trap '"$root/scripts/devstack.sh" stop "$work/busy" >/dev/null 2>&1; kill "${foreign[@]}" 2>/dev/null; rm -rf "$work"' EXIT

check() {  # description command...
  local description=$1
  shift
  if "$@"; then echo "PASS: $description"; passes=$((passes + 1)); else echo "FAIL: $description"; failures=$((failures + 1)); fi
}

# A PID file left from before a reboot: the number now names someone else's process.
sleep 600 &
foreign+=($!)
mkdir -p "$work/stale/auth-emulator"
echo "${foreign[0]} 1" >"$work/stale/record-service.pid"       # another start time
echo "${foreign[0]}" >"$work/stale/points-service.pid"         # no start time at all
echo "${foreign[0]} 1" >"$work/stale/auth-emulator/pid"
"$root/scripts/devstack.sh" stop "$work/stale" >/dev/null 2>&1
check "stop leaves a process it did not start alone" kill -0 "${foreign[0]}"
check "stop forgets the stale PID files" test -z "$(find "$work/stale" -name '*pid*')"

# Another program already listens on the points service's port.
python3 -m http.server 8081 --bind 127.0.0.1 >/dev/null 2>&1 &
foreign+=($!)
for _ in $(seq 1 50); do curl -s -o /dev/null http://127.0.0.1:8081/ && break; sleep 0.1; done
output=$("$root/scripts/devstack.sh" start "$work/busy" 2>&1)
status=$?
check "start fails when a port is taken" test "$status" -ne 0
check "start names the taken port" grep -q "port 8081 is already in use" <<<"$output"
check "start starts nothing then" test ! -e "$work/busy/auth-emulator/pid"

echo "$passes passed, $failures failed"
((failures == 0))
