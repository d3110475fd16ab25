#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the Firebase Authentication emulator on 127.0.0.1 and waits until it answers.
#
#   start.sh PORT STATE_DIR [PROJECT_ID]
#
# PORT 0 picks a free port. The port in use is written to STATE_DIR/port; HOME, TMPDIR, the
# generated configuration, the log and the pid file all live in STATE_DIR, so several emulators
# (one per test run) can run side by side. PROJECT_ID defaults to the demo project demo-mirlos.
# The auth emulator is plain Node.js: no Java is needed.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 PORT STATE_DIR [PROJECT_ID]" >&2
  exit 2
fi
port=$1
state_dir=$2
project=${3:-demo-mirlos}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../process_identity.sh"

if ! [[ $port =~ ^[0-9]+$ ]] || ((port > 65535)); then
  echo "auth emulator: not a port: $port" >&2
  exit 2
fi
if ! [[ $project =~ ^demo-[a-z0-9-]+$ ]]; then
  # Only demo projects: the emulator then never reaches for a real Firebase project.
  echo "auth emulator: project must be a demo project (demo-...): $project" >&2
  exit 2
fi

mkdir -p "$state_dir/home" "$state_dir/tmp"
state_dir=$(cd "$state_dir" && pwd)

if running=$(remembered_process "$state_dir/pid"); then
  echo "auth emulator: already running (pid $running); stop it first" >&2
  exit 1
fi

firebase=$here/node_modules/.bin/firebase
if [[ ! -x $firebase ]]; then
  echo "auth emulator: installing the pinned firebase-tools (npm ci)" >&2
  (cd "$here" && npm ci --ignore-scripts --no-audit --no-fund) >"$state_dir/npm.log" 2>&1 || {
    echo "auth emulator: npm ci failed, see $state_dir/npm.log" >&2
    exit 1
  }
fi

# Free ports for the emulator and for the hub and logging endpoints that the CLI always opens:
# their defaults (4400, 4500) would collide between runs on the same machine.
read -r port hub_port logging_port < <(node - "$port" <<'JS'
const net = require("net");
const wanted = Number(process.argv[2]);
const pick = (p) => new Promise((ok, fail) => {
  const s = net.createServer();
  s.once("error", fail);
  s.listen(p, "127.0.0.1", () => { const got = s.address().port; s.close(() => ok(got)); });
});
(async () => {
  const ports = [await pick(wanted), await pick(0), await pick(0)];
  console.log(ports.join(" "));
})().catch((e) => { console.error(`port ${wanted} is not free: ${e.message}`); process.exit(1); });
JS
)

node - "$here/firebase.json" "$state_dir/firebase.json" "$port" "$hub_port" "$logging_port" <<'JS'
const fs = require("fs");
const [source, target, port, hub, logging] = process.argv.slice(2);
const config = JSON.parse(fs.readFileSync(source, "utf8"));
config.emulators.auth.port = Number(port);
config.emulators.hub.port = Number(hub);
config.emulators.logging.port = Number(logging);
fs.writeFileSync(target, JSON.stringify(config, null, 2));
JS

# CI=1 keeps the CLI from asking questions and from fetching news over the network.
cd "$state_dir"
HOME=$state_dir/home TMPDIR=$state_dir/tmp XDG_CONFIG_HOME=$state_dir/home/.config \
  CI=1 NO_UPDATE_NOTIFIER=1 \
  setsid "$firebase" emulators:start --only auth --project "$project" \
  --config "$state_dir/firebase.json" >"$state_dir/emulator.log" 2>&1 </dev/null &
pid=$!
remember_process "$pid" "$state_dir/pid"

ready() {
  local answer
  { exec 3<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null || return 1
  printf 'GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
  answer=$(timeout 2 cat <&3 || true)
  exec 3>&-
  [[ $answer == *'"ready": true'* || $answer == *'"ready":true'* ]]
}

# About 4 s on an idle machine; compiling the emulator's API description is CPU-bound, so a
# machine busy with parallel builds and tests can take many times that.
deadline=$((SECONDS + 180))
while ((SECONDS < deadline)); do
  if ready; then
    echo "$port" >"$state_dir/port"
    echo "auth emulator ready on 127.0.0.1:$port (project $project, pid $pid)"
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "auth emulator: exited during start-up; last lines of $state_dir/emulator.log:" >&2
    tail -n 20 "$state_dir/emulator.log" >&2
    rm -f "$state_dir/pid"
    exit 1
  fi
  sleep 0.25
done
echo "auth emulator: not ready after 180 s; see $state_dir/emulator.log" >&2
kill -TERM -- "-$pid" 2>/dev/null || true
rm -f "$state_dir/pid"
exit 1
