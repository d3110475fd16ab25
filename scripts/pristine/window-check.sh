#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command that opens MIRLO's window on the display of this session, waits for a window
# titled MIRLO, takes a picture of the screen, closes the window as a person would and exits
# with the command's own status. Runs inside the pristine root (see ../pristine-check.sh), under
# xvfb-run and dbus-run-session, with an unlocked keychain as a desktop session has.
#   window-check.sh PICTURE COMMAND [ARGUMENTS...]
set -euo pipefail
picture=$1
shift
here=$(dirname "$0")

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/runtime.XXXXXX)}
eval "$(printf '\n' | gnome-keyring-daemon --unlock --components=secrets)"
trap 'kill "${GNOME_KEYRING_PID:-}" 2>/dev/null || true' EXIT

"$@" &
command_pid=$!
window=
while [[ -z $window ]]; do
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
status=0
wait "$command_pid" || status=$?
echo "window-check: '$*' exited with $status after its window was closed"
exit "$status"
