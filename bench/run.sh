#!/usr/bin/env bash
# Times velmora against plain C with raw system calls on 20,000 run files and a
# 1,000,000-record table (best of three runs each, side by side), checks that both write the
# same bytes, and measures peak memory: of the sort per record, and of a tabulation over
# 300,000 missing run files against one over 10 run files.
# Usage: bench/run.sh [BUILD_DIR]   (default build/bench: cmake --workflow --preset bench)
set -euo pipefail
build=$(realpath "${1:-build/bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=20000
records=1000000
velmora=$build/velmora/velmora
"$build/bench/make_bench_inputs" "$work" "$runs" "$records"

# best-of-three "seconds max_kilobytes" of a command run in a folder
measure_in() {
  local folder=$1 best="" line
  shift
  for _ in 1 2 3; do
    line=$(cd "$folder" && /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -n 1)
    if [[ -z $best ]] || (( $(echo "${line% *} < ${best% *}" | bc) )); then best=$line; fi
  done
  echo "$best"
}
measure() { measure_in "$work" "$@"; }

report() { # name velmora-result c-result
  local v=($2) c=($3)
  printf '%-9s velmora %6.2f s %8d KiB   plain C %6.2f s %8d KiB   ratio %.2f\n' \
    "$1" "${v[0]}" "${v[1]}" "${c[0]}" "${c[1]}" "$(echo "${v[0]} / ${c[0]}" | bc -l)"
}

same_output() { # name files...: velmora's files against plain C's
  local name=$1
  shift
  for file in "$@"; do
    cmp -s "$work/$file" "$work/c-$file" || { echo "$name: $file differs from plain C's"; exit 1; }
  done
}

tabulate_v=$(measure "$velmora" tabulate 1 $runs report.txt)
tabulate_c=$(measure "$build/bench/plain_tabulate" 1 $runs c-report.txt)
same_output tabulate report.txt
sort_v=$(measure "$velmora" sort)
groups=(vat0{1..9}.txt vat1{0..5}.txt)
for file in "${groups[@]}"; do mv "$work/$file" "$work/c-$file"; done
sort_c=$(measure "$build/bench/plain_sort")
for file in "${groups[@]}"; do
  cmp -s "$work/$file" "$work/c-$file" || { echo "sort: $file differs from plain C's"; exit 1; }
done
report tabulate "$tabulate_v" "$tabulate_c"
report sort "$sort_v" "$sort_c"
sort_kib=${sort_v#* }
printf 'sort      %.1f bytes per record at peak\n' "$(echo "$sort_kib * 1024 / $records" | bc -l)"

# Problems are handed on as found, so memory does not grow with them.
empty=$(mktemp -d -p "$work")
few=$(measure_in "$work" "$velmora" tabulate 1 10 few.txt)
many=$(measure_in "$empty" "$velmora" tabulate 1 300000 many.txt)
printf 'memory    tabulate 10 run files %d KiB, 300,000 missing run files %d KiB: %+d KiB\n' \
  "${few#* }" "${many#* }" "$(( ${many#* } - ${few#* } ))"
