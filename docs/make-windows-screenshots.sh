#!/usr/bin/env bash
# Renders the README's Windows screenshots under Wine on an Xvfb display of its own: Corvell's
# window (docs/corvell-windows.png) and Mistrel's box after sorting the sample table
# (docs/mistrel-windows.png). Needs xvfb, xdotool and imagemagick.
# Usage: docs/make-windows-screenshots.sh   (after cmake --workflow --preset windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
DISPLAY=$("$root/cmake/x-display.sh" start "$work/display.state")
export DISPLAY
trap '"$root/cmake/x-display.sh" stop "$work/display.state"; rm -rf "$work"' EXIT
cp "$root"/docs/samples/* "$work"

# Waits for the window titled $1 and writes its picture, Wine's frame included, to $2.
capture() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window \"$1\""; exit 1; }
  sleep 0.5 # drawn
  import -window "$window" "$2"
}

# Ends the program $1 once its picture is taken.
end() {
  "$root/cmake/run-under-wine.sh" taskkill /f /im "$1" >/dev/null
  wait "$program"
}

cd "$work"
"$root/cmake/run-under-wine.sh" "$root/build/windows/Corvell/Corvell.exe" &
program=$!
capture Velmora "$root/docs/corvell-windows.png"
end Corvell.exe
"$root/cmake/run-under-wine.sh" "$root/build/windows/Mistrel/Mistrel.exe" &
program=$!
capture Velmora "$root/docs/mistrel-windows.png"
end Mistrel.exe
echo "Wrote docs/corvell-windows.png and docs/mistrel-windows.png"
