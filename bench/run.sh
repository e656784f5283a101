#!/usr/bin/env bash
# Times velmora against plain C on 20,000 run files and a 1,000,000-record table, and reports
# wall time and peak memory of each (best of three runs).
# Usage: bench/run.sh [BUILD_DIR]   (default build/default; build it first)
set -euo pipefail
build=$(realpath "${1:-build/default}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=20000
records=1000000
"$build/bench/make_bench_inputs" "$work" "$runs" "$records"

# best-of-three "seconds max_kilobytes" of a command run in $work
measure() {
  local best="" line
  for _ in 1 2 3; do
    line=$(cd "$work" && /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -n 1)
    if [[ -z $best ]] || (( $(echo "${line% *} < ${best% *}" | bc) )); then best=$line; fi
  done
  echo "$best"
}

report() { # name velmora-result c-result
  local v=($2) c=($3)
  printf '%-9s velmora %6.2f s %8d KiB   plain C %6.2f s %8d KiB   ratio %.2f\n' \
    "$1" "${v[0]}" "${v[1]}" "${c[0]}" "${c[1]}" "$(echo "${v[0]} / ${c[0]}" | bc -l)"
}

report tabulate "$(measure "$build/velmora/velmora" tabulate 1 $runs report.txt)" \
                "$(measure "$build/bench/plain_tabulate" 1 $runs report.txt)"
report sort "$(measure "$build/velmora/velmora" sort)" "$(measure "$build/bench/plain_sort")"
