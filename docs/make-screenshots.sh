#!/usr/bin/env bash
# Renders the README's screenshots offscreen: Corvell's window (docs/corvell.png) and Mistrel's
# box after sorting the sample table (docs/mistrel.png).
# Usage: docs/make-screenshots.sh   (from the repository root, after cmake --preset default)
set -euo pipefail
root=$(pwd)
cmake --build --preset default --target corvell_screenshot mistrel_screenshot
export QT_QPA_PLATFORM=offscreen
build/default/docs/screenshots/corvell_screenshot "$root/docs/corvell.png"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp docs/samples/* "$work"
(cd "$work" && "$root/build/default/docs/screenshots/mistrel_screenshot" "$root/docs/mistrel.png")
echo "Wrote docs/corvell.png and docs/mistrel.png"
