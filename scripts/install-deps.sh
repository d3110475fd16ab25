#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing need on a fresh Debian 12 machine (as root):
# the Debian packages listed under scripts/packages/ and the pinned npm packages of each
# development-stack server and of the FIT test tool (fit/tool).
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packages < <(cat scripts/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The development stack's servers and the FIT test tool run on Node.js: Debian 12's own (18)
# or a newer one.
if ! command -v npm >/dev/null; then
  apt-get update -q && apt-get install -y -q --no-install-recommends nodejs npm
fi
required_node_major=18
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if ((node_major < required_node_major)); then
  echo "The development stack needs Node.js $required_node_major or newer; this machine has" \
    "$(node --version 2>/dev/null || echo none). Install Debian 12's nodejs package or a newer Node.js." >&2
  exit 1
fi

for lockfile in devstack/*/package-lock.json fit/tool/package-lock.json; do
  [ -e "$lockfile" ] || continue
  folder=$(dirname "$lockfile")
  stamp="$folder/node_modules/.installed-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$lockfile" "$stamp"; then
    echo "Installing the pinned npm packages of $folder"
    (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$lockfile" "$stamp"
  fi
done
