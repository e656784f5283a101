#!/usr/bin/env bash
# Times the Windows velmora.exe under Wine on the simulated file server (2,000 run files, 1 ms a
# request), as bench/run.sh times the Linux build: a run over a report that is there against one
# that makes its report anew, REPEATS of each in turn, with their medians and the machine's load.
# Checks first that the report is the Linux build's, line for line, with CR LF.
# Usage: bench/rerun-under-wine.sh [-n REPEATS] [WINDOWS_BUILD_DIR] [BENCH_BUILD_DIR]
#   (defaults: 5, build/windows from cmake --workflow --preset windows, build/bench)
# Wine runs in WINEPREFIX, by default build/wine-prefix (made when missing, as the tests make it).
set -euo pipefail
export LC_ALL=C
repeats=5
if [[ ${1:-} == -n ]]; then
  repeats=$2
  shift 2
fi
source_dir=$(realpath "$(dirname "$0")/..")
exe=$(realpath "${1:-build/windows}")/velmora/velmora.exe
build=$(realpath "${2:-build/bench}")
helpers=$build/bench
for needed in "$exe" "$helpers/simulated_file_server"; do
  [[ -e $needed ]] || { echo "bench/rerun-under-wine.sh: $needed: not built" >&2; exit 2; }
done
export WINEPREFIX=${WINEPREFIX:-$source_dir/build/wine-prefix}
# shellcheck source=../cmake/wine-session.sh
. "$source_dir/cmake/wine-session.sh"

work=$(mktemp -d)
served=$work/served
server=$work/server
cleanup() {
  fusermount3 -u -z "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$served" "$server"
"$helpers/make_bench_inputs" "$served" 2000 0
"$helpers/simulated_file_server" --latency-ms 1 "$served" "$server"
cd "$server"
"$helpers/parallel_read" 64 2000 # every name seen once, as run.sh does before its timing
wine_session_start 10 # ends 10 s after its last program, unless one ran already

seconds() { # arguments of velmora.exe: the seconds it took; exit status 1 counts as done
  local status=0
  /usr/bin/time -o "$work/time" -f %e "$wine_loader" "$exe" "$@" >/dev/null 2>&1 || status=$?
  if ((status > 1)); then
    echo "bench/rerun-under-wine.sh: velmora.exe $* failed with exit status $status" >&2
    exit 1
  fi
  cat "$work/time"
}
median() { printf '%s\n' "$@" | sort -n | awk '{ kept[NR] = $1 } END { print kept[int((NR + 1) / 2)] }'; }

seconds tabulate 1 2000 report.txt >/dev/null
"$build/velmora/velmora" -C "$served" tabulate 1 2000 linux.txt 2>/dev/null || true
sed 's/$/\r/' "$served/linux.txt" | cmp -s - report.txt ||
  { echo "bench/rerun-under-wine.sh: report.txt differs from the Linux build's"; exit 1; }
rerun=()
fresh=()
for ((run = 0; run < repeats; ++run)); do
  rerun+=("$(seconds tabulate 1 2000 report.txt)")
  rm -f fresh.txt
  fresh+=("$(seconds tabulate 1 2000 fresh.txt)")
done
over=$(median "${rerun[@]}")
anew=$(median "${fresh[@]}")
ratio=$(echo "$over / $anew" | bc -l)
verdict=MISS
if (($(echo "$ratio <= 1.2" | bc))); then verdict=PASS; fi
echo "load average: $(uptime | sed 's/.*load average: //')"
echo "over its report: ${rerun[*]}"
echo "making it:       ${fresh[*]}"
printf '%-21s over its report %.2f s, making it %.2f s (medians of %d): ratio %.2f   ' \
  "re-run, server, Wine" "$over" "$anew" "$repeats" "$ratio"
printf 'goal at most 1.20  %s\n' $verdict
