#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the test suite inside a desktop-like session: a private HOME and XDG folders, and an
# unlocked keychain on the D-Bus session bus this script is started in (dbus-run-session).
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d /tmp/mirlo-test-session.XXXXXX)
trap 'kill "${keyring_pid:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A bare newline unlocks the new login keyring with an empty password; empty input would
# leave the daemon waiting for a prompt.
eval "$(printf '\n' | gnome-keyring-daemon --unlock --components=secrets)"
keyring_pid=${GNOME_KEYRING_PID:-}

ctest --preset "${MIRLO_TEST_PRESET:-dev}" "$@"
