#!/usr/bin/env bash
# Load benchmark of the reference services on loopback (not a test): wrk, 30 s at 64
# connections each, against
#   GET  /user/records/see/   of a user with 1,000 swims
#   GET  /getFinaPoint
#   POST /user/records/add_m/ (then checks that every acknowledged swim is stored)
# Prints requests per second, p99 latency and errors for each, then the list answer's own
# benchmark. Fails when seeding did not store 1,000 swims, when any run saw errors or non-2xx
# answers, or when an acknowledged swim is missing.
# Usage: services/bench/load.sh [build folder, default build/dev]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/dev}" && pwd)
bin="$build/services/bin"
duration=${MIRLO_BENCH_DURATION:-30s}
connections=${MIRLO_BENCH_CONNECTIONS:-64}
for tool in wrk curl jq; do
  command -v "$tool" >/dev/null || { echo "load.sh needs $tool (apt-get install $tool)" >&2; exit 2; }
done
for program in mirlo-record-service mirlo-points-service mirlo-list-answer-bench; do
  [ -x "$bin/$program" ] || { echo "build the services first (cmake --build $build)" >&2; exit 2; }
done

scratch=$(mktemp -d "$build/services/bench-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# start VARIABLE PROGRAM ARGUMENTS...: starts a service on a free port and sets VARIABLE to its
# base address (not in a subshell, so that the cleanup knows every process).
start() {
  local log="$scratch/$2.log"
  "$bin/$2" "${@:3}" --port 0 >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    if grep -q 'listening on' "$log"; then printf -v "$1" '%s' "$(grep -o 'http://[^ ]*' "$log")"; return; fi
    sleep 0.1
  done
  echo "$2 did not start:" >&2; cat "$log" >&2; exit 1
}
base64url() { printf '%s' "$1" | base64 -w0 | tr '+/' '-_' | tr -d '='; }
# An unsigned token in the Firebase Authentication emulator's shape.
token() {
  local now; now=$(date +%s)
  echo "$(base64url '{"alg":"none","typ":"JWT"}').$(base64url "{\"iss\":\"https://securetoken.google.com/demo-mirlos\",\"aud\":\"demo-mirlos\",\"iat\":$((now - 5)),\"exp\":$((now + 3600)),\"sub\":\"$1\",\"user_id\":\"$1\"}")."
}

# The add run stores more swims for its one user than a user may keep by default.
start records mirlo-record-service --mode emulator --project demo-mirlos --database "$scratch/records.sqlite" \
  --max-swims-per-user 100000
start points mirlo-points-service
export MIRLO_BENCH_DIR="$here"

# 1,000 swims for the listing user, sent by one curl over one connection.
see_token=$(token bench-see)
urls=()
for _ in $(seq 1000); do urls+=("$records/user/records/add_m/"); done
seeded=$(curl -s -H "firebase-id-token: $see_token" -H 'Content-Type: application/json; charset=utf-8' \
  --data-binary '{"date":"2026/05/17","distance":"100m","lapTime":[["0","31","5"],["1","05","57"]'"$(printf ',["","",""]%.0s' $(seq 28))"'],"style":"01","type":"02"}' \
  "${urls[@]}" | grep -o '"result":"Success"' | wc -l)
listed=$(curl -s -H "firebase-id-token: $see_token" "$records/user/records/see/" | jq '.data | length')
echo "seeded $seeded swims; the listing holds $listed"
if [ "$seeded" -ne 1000 ] || [ "$listed" -ne 1000 ]; then
  echo "seeding must store 1,000 swims for the list run" >&2
  exit 1
fi

failed=0
run() {
  local name=$1; shift
  local line
  line=$(wrk -t2 -c"$connections" -d"$duration" "$@" | grep '^RESULT') || { echo "$name: wrk failed" >&2; exit 1; }
  printf '%-30s %s\n' "$name" "${line#RESULT }"
  if ! [[ $line =~ \ errors=0\ non2xx=0$ ]]; then
    echo "$name: errors or non-2xx answers" >&2
    failed=1
  fi
}

echo "wrk: $duration, $connections connections, 2 threads, loopback"
MIRLO_BENCH_TOKEN=$see_token run "see (1,000 swims)" -s "$here/see.lua" "$records/user/records/see/"
run "getFinaPoint" -s "$here/report.lua" "$points/getFinaPoint?distance=100&style=01&gender=male&time=65.57"
add_token=$(token bench-add)
MIRLO_BENCH_TOKEN=$add_token MIRLO_BENCH_ACKED="$scratch/acked.txt" \
  run "add_m" -s "$here/add.lua" "$records/user/records/add_m/"

# Every add that got its 200 must be in the user's list (some in flight when wrk stopped may
# be stored without having been counted).
curl -s -H "firebase-id-token: $add_token" "$records/user/records/see/" | jq -r '.data[][5]' | sort >"$scratch/stored.txt"
sort -o "$scratch/acked.txt" "$scratch/acked.txt"
missing=$(comm -23 "$scratch/acked.txt" "$scratch/stored.txt" | wc -l)
echo "adds acknowledged: $(wc -l <"$scratch/acked.txt"), stored: $(wc -l <"$scratch/stored.txt"), acknowledged but missing: $missing"
"$bin/mirlo-list-answer-bench"
[ "$missing" -eq 0 ] && [ "$failed" -eq 0 ]
