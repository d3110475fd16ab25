#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command that opens MIRLO's window on the display of this session, waits for a window
# titled MIRLO, takes a picture of the screen, closes the window as a person would and exits
# with the command's own status. Runs inside the pristine root (see ../pristine-check.sh), under
# xvfb-run and dbus-run-session, with an unlocked keychain as a desktop session has.
# The whole check has a deadline (MIRLO_WINDOW_DEADLINE seconds, 300 by default): a command
# whose window never appears, or that does not end once closed, is stopped with everything it
# started.
#   [MIRLO_WINDOW_DEADLINE=SECONDS] window-check.sh PICTURE COMMAND [ARGUMENTS...]
set -euo pipefail
limit=${MIRLO_WINDOW_DEADLINE:-300}
picture=$1
shift
deadline=$((SECONDS + limit))
here=$(dirname "$0")

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/runtime.XXXXXX)}
eval "$(printf '\n' | gnome-keyring-daemon --unlock --components=secrets)"
trap 'kill "${GNOME_KEYRING_PID:-}" 2>/dev/null || true' EXIT

# A session of its own, so that the command and everything it started can be stopped together.
command_text="$*"
setsid "$@" &
command_pid=$!
stop_command() {
  echo "window-check: $1 within $limit s; stopping '$command_text'" >&2
  kill -TERM -- "-$command_pid" 2>/dev/null || true
  sleep 5
  kill -KILL -- "-$command_pid" 2>/dev/null || true
  exit 1
}
window=
while [[ -z $window ]]; do
  ((SECONDS < deadline)) || stop_command "no window titled MIRLO"
  if ! kill -0 "$command_pid" 2>/dev/null; then
    echo "window-check: '$*' ended before its window appeared" >&2
    wait "$command_pid" || true
    exit 1
  fi
  sleep 2
  window=$(xdotool search --onlyvisible --name '^MIRLO$' 2>/dev/null | head -n 1 || true)
done
echo "window-check: window $window titled MIRLO is shown"
sleep 5  # the first page settles (fonts, images)
import -window root "$picture"
python3 "$here/close_window.py" "$window"
while kill -0 "$command_pid" 2>/dev/null; do
  ((SECONDS < deadline)) || stop_command "the command did not end after its window was closed"
  sleep 1
done
status=0
wait "$command_pid" || status=$?
echo "window-check: '$*' exited with $status after its window was closed"
exit "$status"
