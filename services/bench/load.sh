#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Load benchmark of the reference services on loopback (not a test): wrk, 30 s at 64
# connections each, against
#   GET  /user/records/see/   of a user with 1,000 swims
#   GET  /getFinaPoint
#   POST /user/records/add_m/ (then checks that every acknowledged swim is stored)
# Prints requests per second, p99 latency and errors for each, then the list answer's own
# benchmark. Fails when seeding did not store 1,000 swims, when any run saw errors or non-2xx
# answers, or when an acknowledged swim is missing.
# Usage: services/bench/load.sh [build folder, default build/dev]
#        services/bench/load.sh --scale-out [build folder]: several record services behind a
#        round-robin on one PostgreSQL database (see scale_out.sh)
set -euo pipefail
if [ "${1:-}" = --scale-out ]; then
  shift
  exec "$(dirname "$0")/scale_out.sh" "$@"
fi
duration=${MIRLO_BENCH_DURATION:-30s}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The add run stores more swims for its one user than a user may keep by default.
start records mirlo-record-service --mode emulator --project demo-mirlos --database "$scratch/records.sqlite" \
  --max-swims-per-user 100000
start points mirlo-points-service

# 1,000 swims for the listing user, sent by one curl over one connection.
see_token=$(token bench-see)
seeded=$(seed "$records" "$see_token" 1000)
listed=$(curl -s -H "firebase-id-token: $see_token" "$records/user/records/see/" | jq '.data | length')
echo "seeded $seeded swims; the listing holds $listed"
if [ "$seeded" -ne 1000 ] || [ "$listed" -ne 1000 ]; then
  echo "seeding must store 1,000 swims for the list run" >&2
  exit 1
fi

run() {
  measure "$@"
  printf '%-30s %s\n' "$1" "$result"
}
echo "wrk: $duration, $connections connections, 2 threads, loopback"
MIRLO_BENCH_TOKEN=$see_token run "see (1,000 swims)" -s "$here/see.lua" "$records/user/records/see/"
run "getFinaPoint" -s "$here/report.lua" "$points/getFinaPoint?distance=100&style=01&gender=male&time=65.57"
add_token=$(token bench-add)
MIRLO_BENCH_TOKEN=$add_token MIRLO_BENCH_ACKED="$scratch/acked.txt" \
  run "add_m" -s "$here/add.lua" "$records/user/records/add_m/"

missing=$(missing_adds "$records" "$add_token")
echo "acknowledged but missing: $missing"
"$bin/mirlo-list-answer-bench"
[ "$missing" -eq 0 ] && [ "$failed" -eq 0 ]
