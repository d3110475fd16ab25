# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the development stack's start and stop scripts (bash).
#
# A server is remembered by its PID together with the time it started: after a reboot, or once
# the number has been handed out again, the same PID names somebody else's process, and a stop
# must never signal that one.

# The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat, read after
# the command name, which may itself hold blanks or parentheses).
process_started_at() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  local fields
  read -r -a fields <<<"$stat"
  echo "${fields[19]}"
}

# remember_process PID FILE
remember_process() {
  echo "$1 $(process_started_at "$1")" >"$2"
}

# remembered_process FILE: prints the PID when the process the file names still runs, and
# nothing (status 1) when it ended or the number now belongs to another process.
remembered_process() {
  local pid started
  [[ -f $1 ]] && read -r pid started <"$1" || return 1
  [[ -n $pid && -n $started && "$(process_started_at "$pid")" == "$started" ]] || return 1
  echo "$pid"
}
