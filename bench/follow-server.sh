#!/usr/bin/env bash
# Follows a sequence on the simulated file server (a FUSE pass-through that waits 1 ms on every
# request), with its run files written behind the server, into the folder it serves, as another
# machine writes them: no change notification reaches velmora, which sees each run file only
# by looking. Writes 1.txt to RUNS.txt one every 3 s, a few bytes at a time, and checks that
# `velmora tabulate --follow --settle 1` writes every row, in order, each within the settle time
# and two looks of its run file's last byte, and ends by itself with status 0.
# Usage: bench/follow-server.sh [RUNS] [BUILD_DIR]   (defaults: 5, build/bench: cmake
# --workflow --preset bench). The simulated server needs FUSE: /dev/fuse and fusermount3.
set -euo pipefail
export LC_ALL=C
runs=${1:-5}
build=$(realpath "${2:-build/bench}")
source_dir=$(realpath "$(dirname "$0")/..")
velmora=$build/velmora/velmora
server_program=$build/bench/simulated_file_server
for needed in "$velmora" "$server_program"; do
  [[ -x $needed ]] || { echo "bench/follow-server.sh: $needed: not built" >&2; exit 2; }
done
work=$(mktemp -d)
served=$work/served
server=$work/server
mkdir -p "$served" "$server"
cleanup() {
  fusermount3 -u -z "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$server_program" --latency-ms 1 --written-behind "$served" "$server" ||
  { echo "bench/follow-server.sh: cannot mount the simulated file server at $server" >&2; exit 2; }

(cd "$server" && exec "$velmora" -q tabulate --follow --settle 1 --idle 1 1 "$runs" report.txt) &
follower=$!
worst=0
for ((run = 1; run <= runs; run++)); do
  sleep 3
  # Written in pieces, as an instrument writes: the header, then the peak lines.
  sample=$source_dir/docs/samples/$(((run - 1) % 5 + 1)).txt
  head -c 40 "$sample" >"$served/$run.txt"
  sleep 0.5
  cat "$sample" >"$served/$run.txt"
  written=$(date +%s.%N)
  until grep -q "^ *File $run " "$served/report.txt" 2>/dev/null; do
    kill -0 "$follower" 2>/dev/null || break
    sleep 0.05
  done
  grep -q "^ *File $run " "$served/report.txt" 2>/dev/null || { echo "row $run: never written"; break; }
  latency=$(echo "$(date +%s.%N) - $written" | bc)
  echo "row $run: written $latency s after its run file"
  worst=$(echo "if ($latency > $worst) $latency else $worst" | bc)
done
status=0
wait "$follower" || status=$?
rows=$(grep -c '^ *File [0-9]' "$served/report.txt" || true)
echo "follow on the simulated file server: $rows of $runs rows, status $status," \
  "slowest row $worst s after its run file (goal: all rows, status 0, under 1 + 2 + 1 s)"
[[ $rows == "$runs" && $status == 0 ]] && (($(echo "$worst < 4" | bc))) && echo PASS || echo MISS
