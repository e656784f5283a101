# shellcheck shell=sh
# The Wine that the Windows programs and their tests run in, set up in one place; sourced (with
# ".") by CI's .ci/windows and by run-under-wine.sh, the CMake wrapper that the tests and the
# screenshot script run programs with.
#
# Sourcing it sets the environment of every Wine program of ours: Wine quiet, its crash debugger
# off (so that a crash ends a program with a failing status instead of sometimes 0), and a UTF-8
# locale (so that non-ASCII file names reach the program); the prefix is WINEPREFIX (Wine's
# default when unset). Then:
#
#   wine_prefix_copy PREPARED  makes WINEPREFIX a fresh copy of the prefix PREPARED, which is
#                              made first when missing, or made anew when it cannot run 32-bit
#                              programs though wine32 is installed
#   wine_session_start [SEC]   makes WINEPREFIX when missing and starts its Wine session, unless
#                              one runs: kept SEC seconds after its last program, or until
#                              wine_session_stop when SEC is not given
#   wine_session_stop          ends the session at once
#   wine_run PROGRAM [ARG...]  runs a Windows program; its status is wine_run's
#
# The first Wine program of a session starts Wine's background services, which inherit its
# standard output and error and keep them open until the session ends; a test runner reading
# them would wait that long. So the session's first program, wineboot, writes nowhere, and
# wine_run lets a program write to files that are copied out when it ends.

export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d"
export LC_ALL=C.UTF-8
wine_loader=/usr/lib/wine/wine64

# One prefix runs the 64-bit and the 32-bit programs (Wine's WoW64: wine64 hands a 32-bit
# program to wine32's loader), once it was made with wine32 installed: a prefix made without it
# has no 32-bit system folder (syswow64), in which a 32-bit program stops at once ("could not
# load kernel32.dll"), and no update of the prefix adds it. True when the prefix $1 lacks it
# while wine32 is there.
wine_prefix_lacks_32_bit() {
  [ -e /usr/lib/wine/wine ] && [ ! -e "$1/drive_c/windows/syswow64/kernel32.dll" ]
}

# Makes a prefix at the folder $1 (about 15 seconds). It is built beside $1 and moved there when
# complete, so that an interrupted run leaves no half-made prefix; one there already is
# replaced.
wine_make_prefix() (
  export WINEPREFIX="$1.part" WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$wine_loader" wineboot -i </dev/null >/dev/null 2>&1
  # Without a window manager Wine draws no frames, and every hide or close of a window stalls
  # for seconds; with Managed off it draws its own, whose caption buttons need the Marlett font.
  "$wine_loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    </dev/null >/dev/null 2>&1
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -w
  if [ -e "$1" ]; then
    rm -rf "$1.old"
    mv "$1" "$1.old"
    rm -rf "$1.old"
  fi
  mv "$WINEPREFIX" "$1"
)

wine_prefix_copy() {
  if [ ! -d "$1/drive_c" ] || wine_prefix_lacks_32_bit "$1"; then
    wine_make_prefix "$1"
  fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  cp -a "$1" "$WINEPREFIX"
}

# One caller at a time checks the prefix and the session; Wine's processes, which outlive the
# caller, must not inherit the lock.
wine_session_start() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -d "$WINEPREFIX/drive_c" ] || wine_make_prefix "$WINEPREFIX" 9>&-
    # wineserver -p fails when a session runs already, which then stays as it is.
    if wineserver "-p${1:-}" 2>/dev/null 9>&-; then
      "$wine_loader" wineboot </dev/null >/dev/null 2>&1 9>&-
    fi
  ) 9>"$WINEPREFIX.lock"
}

wine_session_stop() {
  wineserver -k 2>/dev/null || true
}

wine_run() (
  output=$(mktemp)
  errors=$(mktemp)
  trap 'rm -f "$output" "$errors"' EXIT
  # On a loaded machine Wine now and then fails to start a program at all: it then ends at
  # once, having written nothing. Such a start is tried again, twice at most.
  for attempt in 1 2 3; do
    status=0
    "$wine_loader" "$@" >"$output" 2>"$errors" || status=$?
    [ "$status" -ne 0 ] && [ ! -s "$output" ] && [ ! -s "$errors" ] && [ "$attempt" -lt 3 ] ||
      break
  done
  cat "$output"
  cat "$errors" >&2
  exit "$status"
)
