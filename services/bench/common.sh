# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034  # sets variables for the script that sources it
# Shared by the load benchmarks (sourced, not run): the build's programs, a scratch folder
# removed at exit with every process started here, tokens, and one wrk run.
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/dev}" && pwd)
bin="$build/services/bin"
connections=${MIRLO_BENCH_CONNECTIONS:-64}
export MIRLO_BENCH_DIR="$here"
for tool in wrk curl jq; do
  command -v "$tool" >/dev/null || { echo "$(basename "$0") needs $tool (apt-get install $tool)" >&2; exit 2; }
done
for program in mirlo-record-service mirlo-points-service mirlo-list-answer-bench; do
  [ -x "$bin/$program" ] || { echo "build the services first (cmake --build $build)" >&2; exit 2; }
done

scratch=$(mktemp -d "$build/services/bench-XXXXXX")
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
cleanup_steps=(stop_all)
cleanup() {
  for step in "${cleanup_steps[@]}"; do "$step"; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# start VARIABLE PROGRAM ARGUMENTS...: starts a service on a free port and sets VARIABLE to its
# base address (not in a subshell, so that the cleanup knows every process).
start() {
  local log="$scratch/$1.log"
  "$bin/$2" "${@:3}" --port 0 >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    if grep -qs 'listening on' "$log"; then printf -v "$1" '%s' "$(grep -o 'http://[^ ]*' "$log")"; return; fi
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
add_body='{"date":"2026/05/17","distance":"100m","lapTime":[["0","31","5"],["1","05","57"]'"$(printf ',["","",""]%.0s' $(seq 28))"'],"style":"01","type":"02"}'
# seed ADDRESS TOKEN COUNT: adds COUNT swims for the token's user over one connection; prints
# how many were acknowledged.
seed() {
  local urls=()
  for _ in $(seq "$3"); do urls+=("$1/user/records/add_m/"); done
  curl -s -H "firebase-id-token: $2" -H 'Content-Type: application/json; charset=utf-8' \
    --data-binary "$add_body" "${urls[@]}" | grep -o '"result":"Success"' | wc -l
}

# measure NAME WRK-ARGUMENTS...: sets result to wrk's summary (from report.lua), and failed=1
# when the run saw errors or non-2xx answers.
failed=0
result=
measure() {
  local name=$1; shift
  local line
  line=$(wrk -t2 -c"$connections" -d"$duration" "$@" | grep '^RESULT') || { echo "$name: wrk failed" >&2; exit 1; }
  if ! [[ $line =~ \ errors=0\ non2xx=0$ ]]; then
    echo "$name: errors or non-2xx answers" >&2
    failed=1
  fi
  result=${line#RESULT }
}

# missing_adds ADDRESS TOKENS...: how many IDs in $scratch/acked.txt (add.lua's) none of the
# users' lists hold (some adds in flight when wrk stopped may be stored without being counted).
missing_adds() {
  local address=$1; shift
  for user_token in "$@"; do
    curl -s -H "firebase-id-token: $user_token" "$address/user/records/see/" | jq -r '.data[][5]'
  done | sort >"$scratch/stored.txt"
  sort -o "$scratch/acked.txt" "$scratch/acked.txt"
  echo "adds acknowledged: $(wc -l <"$scratch/acked.txt"), stored: $(wc -l <"$scratch/stored.txt")" >&2
  comm -23 "$scratch/acked.txt" "$scratch/stored.txt" | wc -l
}
