#!/usr/bin/env bash
# Runs every fuzz target (those the build lists in fuzzers.txt) for a bounded time under
# AddressSanitizer and UBSan, starting from its seed corpus, and prints how many inputs each
# tried. Exits non-zero on any finding; the input that caused it is kept in the findings folder
# it names.
# Usage: fuzz/run.sh [SECONDS_EACH]   (default 60; build first: cmake --build --preset fuzz)
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/fuzz/fuzz
if [[ ! -f $bin/fuzzers.txt ]]; then
  echo "$bin/fuzzers.txt: no list of fuzz targets; build them first: cmake --build --preset fuzz" >&2
  exit 1
fi
mapfile -t programs <"$bin/fuzzers.txt"
findings=$(mktemp -d /tmp/velmora-findings-XXXXXX)
# The file targets write and read a few files per input: keep them in memory where we can.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
status=0
for program in "${programs[@]}"; do
  target=${program#fuzz_}
  work=$(mktemp -d)
  cp "$root/fuzz/corpus/$target/"* "$work"
  log=$findings/$target.log
  if ! "$bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work" >"$log" 2>&1; then
    status=1
    echo "fuzz_$target: FINDING, see $log"
    tail -n 30 "$log"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$target: $runs inputs in ${seconds}s, corpus $(ls "$work" | wc -l) files"
  rm -rf "$work"
done
[[ $status == 0 ]] && rm -rf "$findings"
exit $status
