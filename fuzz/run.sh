#!/usr/bin/env bash
# Runs every fuzz target (those the build lists in fuzzers.txt) for a bounded time under
# AddressSanitizer and UBSan, starting from its seed corpus, and prints how many inputs each
# tried. Exits non-zero on any finding; the input that caused it is kept in the findings folder
# it names. The targets that read files with the reader's own chunk of 64 KiB take inputs of up
# to 192 KiB, and start from seeds larger than two chunks too. Every path handed to a target is
# absolute: the targets work in a folder of their own.
# Usage: fuzz/run.sh [SECONDS_EACH]   (default 60; build first: cmake --build --preset fuzz)
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd -P)
bin=$root/build/fuzz/fuzz
if [[ ! -f $bin/fuzzers.txt ]]; then
  echo "$bin/fuzzers.txt: no list of fuzz targets; build them first: cmake --build --preset fuzz" >&2
  exit 1
fi
mapfile -t programs <"$bin/fuzzers.txt"
# The file targets write and read a few files per input: keep them in memory where we can.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
findings=$(cd "$(mktemp -d "${TMPDIR:-/tmp}/velmora-findings-XXXXXX")" && pwd -P)
large_inputs=$((192 * 1024))

# A seed of more than two chunks: the header line of the worked example, then its other lines
# again and again.
large_seed() { # example output
  { head -n 1 "$1"; for ((copy = 0; copy < 1200; ++copy)); do tail -n +2 "$1"; done; } >"$2"
}

status=0
for program in "${programs[@]}"; do
  target=${program#fuzz_}
  program=$bin/$program
  work=$(cd "$(mktemp -d)" && pwd -P)
  cp "$root/fuzz/corpus/$target/"* "$work"
  options=()
  if [[ $target == run_file || $target == table ]]; then
    large_seed "$root/fuzz/corpus/$target/worked-example" "$work/large-worked-example"
    options=(-max_len=$large_inputs)
  fi
  log=$findings/$target.log
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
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
