#!/bin/sh
# Runs a Windows program under Wine, as the cross build's tests do: Wine quiet, its crash
# debugger off (so that a crash ends the program with a failing status instead of sometimes 0),
# and a UTF-8 locale (so that non-ASCII file names reach the program). Uses the prefix
# WINEPREFIX (Wine's default when unset), made first if missing.
#
# The first Wine program of a session starts Wine's background services, which inherit its
# standard output and error and keep them open until the session ends; a test runner reading
# them would wait that long. So the program writes to files that are copied out when it ends,
# and when no session runs, one is started first and kept for a minute after its last program
# (`wineserver -k` ends it at once), which makes each start quick.
set -e
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d"
export LC_ALL=C.UTF-8
mkdir -p "$(dirname "$WINEPREFIX")"
# One caller at a time checks the prefix and the session; Wine's processes, which outlive the
# caller, must not inherit the lock.
(
  flock 9
  [ -d "$WINEPREFIX/drive_c" ] || sh "$(dirname "$0")/make-wine-prefix.sh" "$WINEPREFIX" 9>&-
  if wineserver -p60 2>/dev/null 9>&-; then
    /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX.lock"

output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
status=0
/usr/lib/wine/wine64 "$@" >"$output" 2>"$errors" || status=$?
cat "$output"
cat "$errors" >&2
exit "$status"
