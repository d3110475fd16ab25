#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pristine check's window check ends at its deadline when no window appears: it fails, and
# the command and what the command started are gone.
set -uo pipefail
check=$(dirname "$0")/../../scripts/pristine/window-check.sh
marker=mirlo-window-deadline-$$
started=$SECONDS
MIRLO_WINDOW_DEADLINE=3 timeout 60 "$check" /dev/null bash -c "exec -a $marker-child sleep 600 & exec -a $marker sleep 600"
status=$?
elapsed=$((SECONDS - started))
failures=0
((status != 0)) || { echo "FAIL: the check passed without a window" >&2; failures=1; }
((elapsed < 30)) || { echo "FAIL: the check took $elapsed s for a 3 s deadline" >&2; failures=1; }
if pgrep -f "$marker" >/dev/null; then
  echo "FAIL: processes left behind: $(pgrep -af "$marker")" >&2
  failures=1
fi
((failures == 0)) && echo "window check: stopped after $elapsed s, nothing left behind"
((failures == 0))
