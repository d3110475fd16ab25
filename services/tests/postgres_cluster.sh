#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts or stops a private PostgreSQL cluster for the record service tests.
#   postgres_cluster.sh start DIR   ->  DIR/connection holds a libpq connection string,
#                                       or DIR/skip the reason no cluster could be started
#                                       (exit code 77; 1 with MIRLO_TEST_REQUIRE_ALL=1)
#   postgres_cluster.sh stop DIR
# The cluster listens only on a Unix socket in its own folder, so parallel runs on one machine
# never compete for a port. PostgreSQL refuses to run as root: as root it runs as "nobody".
set -u
action=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop_cluster() {
  cluster=$(cat "$dir/cluster" 2>/dev/null) || return 0
  if [ -n "$bin" ] && [ -f "$cluster/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$cluster/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
      as_owner "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1
  fi
  rm -rf "$cluster" "$dir/cluster"
}

skip() {
  if [ "${MIRLO_TEST_REQUIRE_ALL:-}" = 1 ]; then
    echo "no PostgreSQL cluster for the record service tests: $1" >&2
    exit 1
  fi
  echo "$1" >"$dir/skip"
  echo "PostgreSQL tests will be skipped: $1"
  exit 77
}

case "$action" in
stop)
  stop_cluster
  rm -f "$dir/connection" "$dir/skip"
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac

stop_cluster
rm -f "$dir/connection" "$dir/skip"
[ -x "$bin/initdb" ] || skip "the PostgreSQL server is not installed (Debian package postgresql)"

# The socket path must stay under the kernel's limit of about 100 bytes; a deep build tree
# falls back to a private folder under /tmp.
cluster="$dir/cluster.d"
if [ ${#cluster} -gt 80 ]; then cluster=$(mktemp -d /tmp/mirlo-pg.XXXXXX); fi
mkdir -p "$cluster"
# The cluster trusts every connection on its socket: only its owner may enter the folder.
chmod 700 "$cluster"
echo "$cluster" >"$dir/cluster"
if [ "$(id -u)" = 0 ]; then
  chown nobody "$cluster"
  if ! runuser -u nobody -- test -w "$cluster"; then
    # "nobody" cannot reach the build tree (a private home folder, say).
    rm -rf "$cluster"
    cluster=$(mktemp -d /tmp/mirlo-pg.XXXXXX)
    chown nobody "$cluster"
    echo "$cluster" >"$dir/cluster"
  fi
fi

log="$cluster/server.log"
as_owner "$bin/initdb" -D "$cluster/data" -U mirlo -A trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
  skip "initdb failed: $(tail -n 3 "$dir/initdb.log" | tr '\n' ' ')"
as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$cluster' -c max_connections=40" start >/dev/null 2>&1 ||
  skip "the server did not start: $(tail -n 3 "$log" 2>/dev/null | tr '\n' ' ')"
echo "host=$cluster port=5432 user=mirlo dbname=postgres" >"$dir/connection"
echo "PostgreSQL cluster running at $cluster"
