#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the tests under Wine, in the prefix named by WINEPREFIX, on the X
# display that the caller provides (xvfb-run in the suite).
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run.sh: no DISPLAY; run the tests under xvfb-run" >&2
  exit 1
fi
export WINEPREFIX WINEARCH=win64 LANG=C.UTF-8
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
# No .NET or Gecko installer dialogs when the prefix is made, and no menu entries or file types of
# the prefix on the Linux desktop (winemenubuilder would write them to the user's home).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec wine "$@"
