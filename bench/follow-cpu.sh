#!/usr/bin/env bash
# Measures the processor time that `velmora tabulate --follow` takes while it waits for a run
# file that does not come: it follows 1 to 2 in a folder that holds 1.txt alone for SECONDS
# (default 10), then reads its user and system time from /proc/PID/stat and stops it with
# SIGTERM. Goal: under 1 % of one core (velmora looks once a second and glances at the
# stop request ten times a second).
# Usage: bench/follow-cpu.sh [SECONDS] [VELMORA]   (default build/default/velmora/velmora)
set -euo pipefail
export LC_ALL=C
seconds=${1:-10}
velmora=$(realpath "${2:-build/default/velmora/velmora}")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n' >"$folder/1.txt"
cd "$folder"
"$velmora" tabulate --follow 1 2 report.txt 2>/dev/null &
pid=$!
sleep "$seconds"
read -r -a stat <"/proc/$pid/stat"
kill -TERM "$pid" # a background job of a script ignores SIGINT
wait "$pid" || true
ticks=$((stat[13] + stat[14])) # utime and stime, after the name (which has no blank here)
hz=$(getconf CLK_TCK)
awk -v ticks="$ticks" -v hz="$hz" -v seconds="$seconds" 'BEGIN {
  used = ticks / hz; share = 100 * used / seconds
  printf "velmora --follow, waiting %d s: %.3f s of processor time (%.3f %% of a core)  %s\n",
         seconds, used, share, share < 1 ? "PASS" : "MISS"
}'
