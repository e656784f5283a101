#!/usr/bin/env bash
# A virtual X display of its own for tests and CI: Xvfb on a free display number, and openbox on
# it when asked.
#
#   x-display.sh start STATE [--window-manager]   starts them; prints the display name (":7")
#   x-display.sh stop STATE                        ends what start started
#
# STATE is a small JSON file: the display name, the process ids of the window manager and the
# server, and whether there is a window manager. The processes are detached from the caller,
# their output sent to STATE.log, so that a test fixture can end while the display stays up.
set -euo pipefail

deadline=20 # seconds for Xvfb to take a display, openbox to manage it, either to end

fail() {
  echo "x-display.sh: $*" >&2
  exit 1
}

# The process ids in the state file, or nothing when there is none.
state_pids() {
  [ -f "$1" ] || return 0
  sed -n 's/.*"pids": \[\([0-9, ]*\)\].*/\1/p' "$1" | tr -d ','
}

# Whether the process runs: a detached one that ended lingers as a zombie until init collects it.
running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "${state%% *}" != Z ]
}

stop() {
  local pid
  for pid in $(state_pids "$1"); do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq $((deadline * 20))); do
      running "$pid" || break
      sleep 0.05
    done
  done
  rm -f "$1"
}

start() {
  local state=$1 window_manager=false
  [ "${2:-}" = --window-manager ] && window_manager=true
  stop "$state" # a display left over from an interrupted run
  local log=$state.log
  : >"$log"
  # Xvfb writes the number of the display it took to the -displayfd descriptor once it is ready;
  # a pipe, read with a deadline, tells that as soon as it happens. -noreset: by default the
  # server resets when its last client leaves, and a client that connects meanwhile is refused.
  local pipe
  pipe=$(mktemp -u "$state.pipe.XXXXXX")
  mkfifo "$pipe"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$pipe" </dev/null >>"$log" 2>&1 &
  local server=$!
  local number=""
  exec 4<"$pipe"
  rm -f "$pipe"
  read -r -t "$deadline" -u 4 number || true
  exec 4<&-
  if [ -z "$number" ]; then
    kill "$server" 2>/dev/null || true
    fail "Xvfb did not start within $deadline s (see $log)"
  fi
  local display=:$number pids=$server
  if $window_manager; then
    DISPLAY=$display setsid openbox </dev/null >>"$log" 2>&1 &
    local manager=$!
    pids="$manager, $server"
    local waited=0
    until DISPLAY=$display wmctrl -m >/dev/null 2>&1; do
      if ! running "$manager" || ((waited++ >= deadline * 20)); then
        kill "$manager" "$server" 2>/dev/null || true
        fail "openbox did not start within $deadline s (see $log)"
      fi
      sleep 0.05
    done
  fi
  printf '{"display": "%s", "pids": [%s], "window_manager": %s}\n' \
    "$display" "$pids" "$window_manager" >"$state"
  echo "$display"
}

case "${1:-}:$#" in
  start:2 | start:3) start "$2" "${3:-}" ;;
  stop:2) stop "$2" ;;
  *) fail "usage: x-display.sh start STATE [--window-manager] | stop STATE" ;;
esac
