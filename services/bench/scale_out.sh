#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Scale-out benchmark of the record service (not a test): N instances on one PostgreSQL
# database behind nginx as a round-robin, all on loopback, for each N in
# MIRLO_BENCH_INSTANCES (default "1 3"). Through nginx, wrk (10 s at 64 connections each) runs
#   GET  /user/records/see/   of 8 users with 100 swims each, in turn
#   POST /user/records/add_m/ for the same 8 users (then checks every acknowledged swim is stored)
# and the results for every N are printed side by side with the CPU that PostgreSQL, the
# services and nginx used meanwhile (percent of one core) and how busy the whole machine was:
# on a small machine this shows where the limit is.
# Usage: services/bench/load.sh --scale-out [build folder, default build/dev]
set -euo pipefail
duration=${MIRLO_BENCH_DURATION:-10s}
instance_counts=${MIRLO_BENCH_INSTANCES:-1 3}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
for tool in nginx psql; do
  command -v "$tool" >/dev/null || { echo "scale_out.sh needs $tool (apt-get install nginx postgresql)" >&2; exit 2; }
done

# The test suite's private cluster: a Unix socket only, no TCP port.
postgres_dir="$scratch/postgres"
sh "$here/../tests/postgres_cluster.sh" start "$postgres_dir" >/dev/null
[ -f "$postgres_dir/connection" ] || { cat "$postgres_dir/skip" >&2; exit 2; }
stop_cluster() { sh "$here/../tests/postgres_cluster.sh" stop "$postgres_dir"; }
cleanup_steps=(stop_all stop_cluster)
admin=$(cat "$postgres_dir/connection")
postmaster=$(head -n 1 "$(cat "$postgres_dir/cluster")/data/postmaster.pid")

# cpu_ticks "PID PID ...": clock ticks of CPU (user and system) the processes have used so far.
cpu_ticks() {
  local pid
  for pid in $1; do cat "/proc/$pid/stat" 2>/dev/null || true; done |
    sed 's/.*) //' | awk '{ ticks += $12 + $13 } END { print ticks + 0 }'
}
with_children() { echo "$1 $(ps -o pid= --ppid "$1" | tr '\n' ' ')"; }
machine_busy_ticks() { awk '/^cpu / { print $2 + $3 + $4 + $7 + $8 + $9 }' /proc/stat; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_nginx UPSTREAM-LINES: a round-robin on a free loopback port; sets front and nginx_pid.
start_nginx() {
  local dir="$scratch/nginx-$n" port
  port=$(free_port)
  mkdir -p "$dir"
  cat >"$dir/nginx.conf" <<CONF
# One worker: a loopback proxy on a 2-core machine needs no more.
worker_processes 1;
pid $dir/nginx.pid;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $dir/body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  upstream records {
$1
    # Kept-alive connections to the services, closed before their idle timeout (30 s) does.
    keepalive 64;
    keepalive_timeout 20s;
  }
  server {
    listen 127.0.0.1:$port;
    location / {
      proxy_pass http://records;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
    }
  }
}
CONF
  nginx -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" -g 'daemon off;' &
  nginx_pid=$!
  pids+=("$nginx_pid")
  front="http://127.0.0.1:$port"
  for _ in $(seq 50); do
    curl -s -o /dev/null "$front/" && return
    sleep 0.1
  done
  echo "nginx did not start:" >&2; cat "$dir/error.log" >&2; exit 1
}

tokens=()
for user in $(seq 8); do tokens+=("$(token "bench-scale-$user")"); done
rows=()
# measure_with_cpu LABEL WRK-ARGUMENTS...: one wrk run through the round-robin; adds a row.
measure_with_cpu() {
  local label=$1; shift
  local groups=("$(with_children "$postmaster")" "${service_pids[*]}" "$(with_children "$nginx_pid")")
  local before=() after=() machine_before machine_after seconds=${duration%s} group
  for group in "${groups[@]}"; do before+=("$(cpu_ticks "$group")"); done
  machine_before=$(machine_busy_ticks)
  measure "$label" "$@"
  machine_after=$(machine_busy_ticks)
  for group in "${groups[@]}"; do after+=("$(cpu_ticks "$group")"); done
  local hz; hz=$(getconf CLK_TCK)
  percent() { echo $(( ($2 - $1) * 100 / (hz * seconds) )); }
  rows+=("$(printf '%-3s %-20s %-70s postgres %3s%% services %3s%% nginx %3s%% machine %3s%%' "$n" "$label" "$result" \
    "$(percent "${before[0]}" "${after[0]}")" "$(percent "${before[1]}" "${after[1]}")" \
    "$(percent "${before[2]}" "${after[2]}")" "$(percent "$machine_before" "$machine_after")")")
}

for n in $instance_counts; do
  database="bench_scale_$n"
  psql "$admin" -qc "CREATE DATABASE $database"
  service_pids=()
  upstream=""
  for i in $(seq "$n"); do
    start "records_${n}_$i" mirlo-record-service --mode emulator --project demo-mirlos \
      --postgres "${admin/dbname=postgres/dbname=$database}" --max-swims-per-user 100000
    service_pids+=("${pids[-1]}")
    address=records_${n}_$i
    upstream+="    server ${!address#http://};"$'\n'
  done
  upstream=${upstream//\/;/;}
  start_nginx "$upstream"
  for user_token in "${tokens[@]}"; do
    seeded=$(seed "$front" "$user_token" 100)
    [ "$seeded" -eq 100 ] || { echo "seeding through $n instances stored $seeded of 100 swims" >&2; exit 1; }
  done
  MIRLO_BENCH_TOKEN="${tokens[*]}" measure_with_cpu "see (100 swims)" -s "$here/see.lua" "$front/user/records/see/"
  MIRLO_BENCH_TOKEN="${tokens[*]}" MIRLO_BENCH_ACKED="$scratch/acked.txt" \
    measure_with_cpu "add_m" -s "$here/add.lua" "$front/user/records/add_m/"
  missing=$(missing_adds "$front" "${tokens[@]}")
  [ "$missing" -eq 0 ] || { echo "$n instances: $missing acknowledged swims missing" >&2; failed=1; }
  for pid in "$nginx_pid" "${service_pids[@]}"; do
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
  pids=()
done

echo "wrk: $duration, $connections connections, 2 threads, through nginx on loopback; $(nproc) cores;"
echo "CPU in percent of one core over the run (machine: everything, other work included, of $(( $(nproc) * 100 ))%)"
printf '%s\n' "${rows[@]}"
[ "$failed" -eq 0 ]
