#!/bin/sh
# Runs a Windows program under Wine, as the cross build's tests do (CMake's emulator for them):
# in the environment and session of wine-session.sh, started when none runs and kept for a
# minute after its last program (`wineserver -k` ends it at once), which makes each start quick.
set -e
. "$(dirname "$0")/wine-session.sh"
wine_session_start 60
wine_run "$@"
