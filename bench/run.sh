#!/usr/bin/env bash
# Times velmora against plain C with raw system calls, side by side: the tabulation of 2,000 run
# files on a simulated file server (a FUSE pass-through that waits 1 ms on every request) and of
# 20,000 on local disk, and the sort of a 1,000,000-record table (best of three runs each).
# Checks that both write the same bytes, measures peak memory (of the sort per record, of a
# tabulation of 1 to 2,000,000 where most run files are missing against one of 10, and of a run
# file and a table with a token of 1 GiB), times a run on the server over a report that is
# there against one that makes it, the CSV report against the fixed-width one on local disk, and
# a tabulation with standard error on a terminal against one with it sent to a file, a
# tabulation with --summary, and with --summary --chart, against one without (in milliseconds,
# the median of interleaved runs over outputs already there, with velmora's default jobs and
# with -j 1) and the memory of a summary of 1 to 2,000,000, a workbook report of the 20,000
# local run files against the CSV one (the median of interleaved runs, over outputs already
# there and made anew) and the memory of a workbook of a full sheet of 1,048,575 rows (of run
# files mostly missing, and of as many run files),
# times a line of 100 million separators, empty fields or blanks as a table's or a run file's
# first line against the sort of a table of ordinary records of the same size, checks that a
# record after 2^31 blank lines is named by its own line, and prints the goals beside what was
# measured.
# Usage: bench/run.sh [-j N] [BUILD_DIR]   (default build/bench: cmake --workflow --preset bench)
# -j N goes to velmora when its help offers --jobs; without it velmora runs with its defaults.
# The simulated server needs FUSE: /dev/fuse, fusermount3 (Debian: fuse3) and the right to mount.
set -euo pipefail
export LC_ALL=C
jobs=""
if [[ ${1:-} == -j ]]; then
  jobs=$2
  shift 2
fi
build=$(realpath "${1:-build/bench}")
helpers=$build/bench
if [[ ! -x $helpers/simulated_file_server ]]; then
  echo "bench/run.sh: $helpers: no benchmark helpers; build them: cmake --workflow --preset bench" >&2
  exit 2
fi
velmora=("$build/velmora/velmora")
if [[ -n $jobs ]]; then
  if "${velmora[0]}" --help | grep -q -- --jobs; then
    velmora+=(-j "$jobs")
  else
    echo "velmora offers no --jobs: -j $jobs not passed on"
  fi
fi

work=$(mktemp -d)
served=$work/served # the server's own folder
server=$work/server # where it is mounted
cleanup() {
  fusermount3 -u -z "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
runs=20000
records=1000000
server_runs=2000
latency_ms=1
many=2000000
sheet_rows=1048575 # the rows below the header of a workbook's sheet
"$helpers/make_bench_inputs" "$work" "$runs" "$records"
mkdir "$served" "$server"
"$helpers/make_bench_inputs" "$served" "$server_runs" 0

# best of REPEATS runs of a command in a folder, as "seconds max_kilobytes"; exit status 1 (done
# with problems) counts as done
measure() { # repeats folder command...
  local repeats=$1 folder=$2 best="" line status
  shift 2
  for ((run = 0; run < repeats; ++run)); do
    status=0
    (cd "$folder" && exec /usr/bin/time -o "$work/time" -f "%e %M" "$@" >/dev/null 2>&1) ||
      status=$?
    if ((status > 1)); then
      echo "bench/run.sh: $* (in $folder) failed with exit status $status" >&2
      exit 1
    fi
    line=$(tail -n 1 "$work/time")
    if [[ -z $best ]] || (($(echo "${line% *} < ${best% *}" | bc))); then best=$line; fi
  done
  echo "$best"
}

# The medians, in milliseconds, of REPEATS runs of velmora ARGS... tabulating the local run
# files: alone, with --summary, and with --summary --chart, taken in turn so that a change in
# the machine's load reaches all three alike; each writes over its outputs of a first run, as
# a tabulation run again does.
summary_cost() { # repeats velmora-args...
  local repeats=$1 run kind start median
  shift
  local -a args times_0=() times_1=() times_2=()
  local -a extra_0=() extra_1=(--summary summary.txt) extra_2=(--summary summary.txt --chart trend.svg)
  for ((run = -1; run < repeats; ++run)); do
    for kind in 0 1 2; do
      local -n extra=extra_$kind times=times_$kind
      args=("$@" tabulate 1 "$runs" report.txt "${extra[@]}")
      start=$EPOCHREALTIME
      (cd "$work" && exec "${args[@]}" >/dev/null 2>&1) || (($? == 1)) ||
        { echo "bench/run.sh: ${args[*]} failed" >&2; exit 1; }
      ((run < 0)) || times+=("$(echo "($EPOCHREALTIME - $start) * 1000" | bc -l)")
    done
  done
  for kind in 0 1 2; do
    local -n times=times_$kind
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((repeats + 1) / 2))p")
    printf '%.1f ' "$median"
  done
}

# The medians, in milliseconds, of REPEATS runs of velmora tabulating the local run files as
# CSV and as a workbook, each over its output of the run before and each made anew (its output
# removed before the clock starts), taken in turn: "csv workbook new-csv new-workbook".
workbook_cost() { # repeats
  local repeats=$1 run kind start median
  local -a outputs=(report.csv report.xlsx new.csv new.xlsx) times=("" "" "" "")
  for ((run = -1; run < repeats; ++run)); do
    for kind in 0 1 2 3; do
      ((kind < 2)) || rm -f "$work/${outputs[kind]}"
      start=$EPOCHREALTIME
      (cd "$work" && exec "${velmora[@]}" tabulate 1 "$runs" "${outputs[kind]}" >/dev/null 2>&1) ||
        (($? == 1)) || { echo "bench/run.sh: tabulate to ${outputs[kind]} failed" >&2; exit 1; }
      ((run < 0)) || times[kind]+="$(echo "($EPOCHREALTIME - $start) * 1000" | bc -l) "
    done
  done
  for kind in 0 1 2 3; do
    # shellcheck disable=SC2086 # the times, a word each
    median=$(printf '%s\n' ${times[kind]} | sort -n | sed -n "$(((repeats + 1) / 2))p")
    printf '%.1f ' "$median"
  done
}

same_output() { # job folder files...: velmora's files against plain C's
  local job=$1 folder=$2
  shift 2
  for file in "$@"; do
    cmp -s "$folder/$file" "$folder/c-$file" || { echo "$job: $file differs from plain C's"; exit 1; }
  done
}

report() { # name velmora-result c-result [goal]: the goal is the most velmora's time may be
  local v c ratio verdict=""
  read -ra v <<<"$2"
  read -ra c <<<"$3"
  ratio=$(echo "${v[0]} / ${c[0]}" | bc -l)
  if [[ -n ${4:-} ]]; then
    verdict=MISS
    if (($(echo "$ratio <= $4" | bc))); then verdict=PASS; fi
    verdict=$(printf '   goal at most %.2f  %s' "$4" "$verdict")
  fi
  printf '%-21s velmora %6.2f s %7d KiB   plain C %6.2f s %7d KiB   ratio %.2f%s\n' \
    "$1" "${v[0]}" "${v[1]}" "${c[0]}" "${c[1]}" "$ratio" "$verdict"
}

if ! "$helpers/simulated_file_server" --latency-ms "$latency_ms" "$served" "$server"; then
  echo "bench/run.sh: cannot mount the simulated file server at $server" >&2
  exit 1
fi
# The kernel looks up a name it has not seen before one at a time; a name it has seen is looked
# up again on every use, as nothing is cached, but concurrently. Each run file is read once
# before the timing, so that the server answers as a real one does.
"$helpers/parallel_read" 64 "$server_runs"
readers=$(measure 3 "$server" "$helpers/parallel_read" 64 "$server_runs")
server_v=$(measure 3 "$server" "${velmora[@]}" tabulate 1 "$server_runs" report.txt)
server_c=$(measure 3 "$server" "$helpers/plain_tabulate" 1 "$server_runs" c-report.txt)
same_output "tabulate on the server" "$server" report.txt
# A run over a report that is there (whose identity is checked against the run files) against
# one that makes its report anew.
rerun=$(measure 3 "$server" "${velmora[@]}" tabulate 1 "$server_runs" report.txt)
fresh=$(measure 3 "$server" sh -c 'rm -f fresh.txt && exec "$@" tabulate 1 '"$server_runs"' fresh.txt' \
  sh "${velmora[@]}")
fusermount3 -u "$server"

local_v=$(measure 3 "$work" "${velmora[@]}" tabulate 1 $runs report.txt)
local_c=$(measure 3 "$work" "$helpers/plain_tabulate" 1 $runs c-report.txt)
same_output tabulate "$work" report.txt
local_csv=$(measure 3 "$work" "${velmora[@]}" tabulate 1 $runs report.csv)
# The summary from the same reading, against the report alone; and its memory over a range of
# 2,000,000 runs, whose values wait in a temporary file until the limits are known.
summary_default=$(summary_cost 11 "${velmora[@]}")
summary_1=$(summary_cost 11 "$build/velmora/velmora" -j 1)
summary_load=$(cut -d " " -f 1-3 /proc/loadavg)
summary_many=$(measure 1 "$work" "${velmora[@]}" summary 1 $many many-summary.txt)
# The workbook, which is compressed, against the CSV report; and its memory at a full sheet of
# rows, over the local run files and the rest missing, and over as many run files.
workbook=$(workbook_cost 11)
workbook_load=$(cut -d " " -f 1-3 /proc/loadavg)
workbook_missing=$(measure 1 "$work" "${velmora[@]}" tabulate 1 $sheet_rows sheet.xlsx)
rm -f "$work/sheet.xlsx"
mkdir "$work/sheet"
"$helpers/make_bench_inputs" "$work/sheet" $sheet_rows 0
workbook_full=$(measure 1 "$work/sheet" "${velmora[@]}" tabulate 1 $sheet_rows sheet.xlsx)
rm -rf "$work/sheet"
sort_v=$(measure 3 "$work" "${velmora[@]}" sort)
groups=(vat0{1..9}.txt vat1{0..5}.txt)
for file in "${groups[@]}"; do mv "$work/$file" "$work/c-$file"; done
sort_c=$(measure 3 "$work" "$helpers/plain_sort")
for file in "${groups[@]}"; do
  cmp -s "$work/$file" "$work/c-$file" || { echo "sort: $file differs from plain C's"; exit 1; }
done
# Memory is to stay flat in the range size: problems are handed on as found.
few=$(measure 1 "$work" "${velmora[@]}" tabulate 1 10 few.txt)
most_missing=$(measure 1 "$work" "${velmora[@]}" tabulate 1 $many most-missing.txt)
# Problems and progress on a terminal (a pseudo-terminal that script(1) reads) against standard
# error sent to a file, over the same range of mostly missing run files.
terminal_command="$(printf '%q ' "${velmora[@]}") tabulate 1 $many on-terminal.txt"
on_terminal=$(measure 3 "$work" script -qec "$terminal_command" /dev/null)
to_file=$(measure 3 "$work" sh -c 'exec "$@" 2>errors.txt' sh "${velmora[@]}" tabulate 1 $many \
  to-file.txt)

# One token of 1 GiB (NUL bytes, in a sparse file) in a run file and in the table, read with
# one run file at a time and with 32.
huge=$work/huge
mkdir "$huge"
truncate -s 1G "$huge/1.txt"
printf '\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n' >>"$huge/1.txt"
for index in $(seq 2 32); do ln -s 1.txt "$huge/$index.txt"; done
truncate -s 1G "$huge/Testdata.txt"
printf '\n1 2 3 w -18 w w w w w 0.5\n' >>"$huge/Testdata.txt"
token_1=$(measure 1 "$huge" "$build/velmora/velmora" -j 1 tabulate 1 1 report.txt)
token_32=$(measure 1 "$huge" "$build/velmora/velmora" -j 32 tabulate 1 32 report.txt)
token_sort=$(measure 1 "$huge" "$build/velmora/velmora" sort)

# A line of 100 million separators alone, empty fields between two words, blanks between two
# words, or both separators and blanks (which the reader reads twice), as a table's header line
# and as a run file's, against the sort of a table of ordinary records of 100 MB.
long=$work/long
mkdir -p "$long/ordinary" "$long/lines"
"$helpers/make_bench_inputs" "$long/ordinary" 0 1700000
ordinary=$(measure 3 "$long/ordinary" "${velmora[@]}" sort)
ordinary_mb=$(($(stat -c %s "$long/ordinary/Testdata.txt") / 1000000))
rm -rf "$long/ordinary"
long_lines=()
for kind in separators empty-fields blanks both; do
  mkdir "$long/table" "$long/run"
  "$helpers/make_bench_inputs" --long-line $kind 100000000 table "$long/table/Testdata.txt"
  "$helpers/make_bench_inputs" --long-line $kind 100000000 run "$long/run/1.txt"
  long_lines+=("table, $kind:$(measure 3 "$long/table" "${velmora[@]}" sort)")
  long_lines+=("run file, $kind:$(measure 3 "$long/run" "${velmora[@]}" tabulate 1 1 report.txt)")
  rm -rf "$long/table" "$long/run"
done
# More lines than a 32-bit count holds: the record after the header and 2^31 blank lines is on
# line 2147483650.
"$helpers/make_bench_inputs" --blank-lines 2147483648 "$long/lines/Testdata.txt"
lines_status=0
(cd "$long/lines" && exec "${velmora[@]}" sort >/dev/null 2>"$long/lines/errors.txt") ||
  lines_status=$?
rm -f "$long/lines/Testdata.txt"

echo "velmora: ${velmora[*]}"
report "tabulate, server" "$server_v" "$server_c" 0.1
report "tabulate, local disk" "$local_v" "$local_c" 0.5
report "sort, local disk" "$sort_v" "$sort_c"
printf '%-21s %d run files, %d ms a request: read by 64 threads at once in %.2f s\n' \
  server "$server_runs" "$latency_ms" "${readers% *}"
printf '%-21s %.1f bytes per record at peak\n' sort "$(echo "${sort_v#* } * 1024 / $records" | bc -l)"
goal_kib=$((8000000 / 1024)) # 8 MB
verdict=MISS
if ((${most_missing#* } < goal_kib)); then verdict=PASS; fi
printf '%-21s tabulate 1 to 10 %d KiB, 1 to %d (%d run files missing) %d KiB: %+d KiB   ' \
  memory "${few#* }" $many $((many - runs)) "${most_missing#* }" \
  $((${most_missing#* } - ${few#* }))
printf 'goal under %d KiB (8 MB)  %s\n' $goal_kib $verdict
rerun_ratio=$(echo "${rerun% *} / ${fresh% *}" | bc -l)
verdict=MISS
if (($(echo "$rerun_ratio <= 1.2" | bc))); then verdict=PASS; fi
printf '%-21s over its report %.2f s, making it %.2f s: ratio %.2f   goal at most 1.20  %s\n' \
  "re-run, server" "${rerun% *}" "${fresh% *}" "$rerun_ratio" $verdict
csv_ratio=$(echo "${local_csv% *} / ${local_v% *}" | bc -l)
verdict=MISS
if (($(echo "$csv_ratio <= 1.1" | bc))); then verdict=PASS; fi
printf '%-21s %.2f s, the fixed-width report %.2f s: ratio %.2f   goal at most 1.10  %s\n' \
  "tabulate as CSV" "${local_csv% *}" "${local_v% *}" "$csv_ratio" $verdict
for result in "${jobs:+-j }${jobs:-default jobs}:$summary_default" "-j 1:$summary_1"; do
  read -ra cost <<<"${result#*:}"
  for kind in 1 2; do
    ratio=$(echo "${cost[kind]} / ${cost[0]}" | bc -l)
    verdict=MISS
    if (($(echo "$ratio <= 1.1" | bc))); then verdict=PASS; fi
    printf '%-21s %s, %.1f ms, the report alone %.1f ms: ratio %.3f   goal at most 1.10  %s\n' \
      "tabulate $([[ $kind == 1 ]] && echo --summary || echo --chart)" "${result%%:*}" \
      "${cost[kind]}" "${cost[0]}" "$ratio" $verdict
  done
done
printf '%-21s (load when measured: %s)\n' "" "$summary_load"
verdict=MISS
if ((${summary_many#* } < 16000000 / 1024)); then verdict=PASS; fi
printf '%-21s summary 1 to %d: %d KiB   goal under %d KiB (16 MB)  %s\n' \
  memory $many "${summary_many#* }" $((16000000 / 1024)) $verdict
read -ra cost <<<"$workbook"
for result in "over its output:${cost[0]} ${cost[1]}" "made anew:${cost[2]} ${cost[3]}"; do
  read -ra pair <<<"${result#*:}"
  ratio=$(echo "${pair[1]} / ${pair[0]}" | bc -l)
  verdict=MISS
  if (($(echo "$ratio <= 6" | bc))); then verdict=PASS; fi
  printf '%-21s %s, %.1f ms, the CSV report %.1f ms: ratio %.2f   goal at most 6.00  %s\n' \
    "tabulate as workbook" "${result%%:*}" "${pair[1]}" "${pair[0]}" "$ratio" $verdict
done
printf '%-21s (load when measured: %s)\n' "" "$workbook_load"
for result in "1 to $sheet_rows ($((sheet_rows - runs)) run files missing):$workbook_missing" \
  "1 to $sheet_rows (all run files there):$workbook_full"; do
  kib=${result##* }
  verdict=MISS
  if ((kib < 16000000 / 1024)); then verdict=PASS; fi
  printf '%-21s workbook %s: %d KiB   goal under %d KiB (16 MB)  %s\n' \
    memory "${result%%:*}" "$kib" $((16000000 / 1024)) $verdict
done
terminal_ratio=$(echo "${on_terminal% *} / ${to_file% *}" | bc -l)
verdict=MISS
if (($(echo "$terminal_ratio <= 1.2" | bc))); then verdict=PASS; fi
printf '%-21s 1 to %d, standard error on a terminal %.2f s, to a file %.2f s: ratio %.2f   ' \
  "tabulate, terminal" $many "${on_terminal% *}" "${to_file% *}" "$terminal_ratio"
printf 'goal at most 1.20  %s\n' $verdict
token_goal_kib=$((16000000 / 1024)) # 16 MB
for result in "tabulate -j 1:$token_1" "tabulate -j 32:$token_32" "sort:$token_sort"; do
  kib=${result##* }
  verdict=MISS
  if ((kib < token_goal_kib)); then verdict=PASS; fi
  printf '%-21s %s, a token of 1 GiB: %d KiB   goal under %d KiB (16 MB)  %s\n' \
    "memory" "${result%%:*}" "$kib" $token_goal_kib $verdict
done
for result in "${long_lines[@]}"; do
  line=${result#*:}
  ratio=$(echo "${line% *} / ${ordinary% *}" | bc -l)
  verdict=MISS
  if (($(echo "$ratio <= 3" | bc))); then verdict=PASS; fi
  printf '%-21s %s, a line of 100 million: %.2f s %d KiB, %d MB of records sorted %.2f s: ' \
    "long line" "${result%%:*}" "${line% *}" "${line#* }" "$ordinary_mb" "${ordinary% *}"
  printf 'ratio %.2f   goal at most 3.00  %s\n' "$ratio" $verdict
done
verdict=MISS
if ((lines_status == 2)) && grep -q '^velmora: Testdata.txt:2147483650: field 3 is "x"' \
  "$long/lines/errors.txt"; then verdict=PASS; fi
printf '%-21s a record after 2^31 blank lines named by its line 2147483650  %s\n' "lines" $verdict
