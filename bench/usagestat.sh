#!/usr/bin/env bash
# qvstat's speed beside `wc -l` on the same file in the same run, and its peak memory;
# beside the report, the same log read for --json and for --by month (on the usual
# threads and on one), whose cost is printed against the report's.
# Two logs of ~1 GB under $BUILD/bench: the usual one (sessions of one to four calls,
# lines of 62 bytes on average) and one of short lines (about 35 bytes). Each is put
# in the page cache, then read RUNS times (QV_BENCH_RUNS, default 7) by `wc -l`, by
# qvstat with its threads chosen as usual, and by qvstat on one thread (QV_THREADS=1),
# the three in turn; the medians and the best runs are printed, and the thread count
# qvstat used. Also qvstat's peak memory on a 1 MB log. The best run is the one least
# disturbed by whatever else the machine runs: on a shared virtual machine a run may
# take half as long again as the one before it, qvstat's more than `wc -l`'s.
#
# How the page cache holds a file changes what reading it from there costs: pages
# cached by reading come in large pieces (read-ahead), pages cached by writing a little
# at a time, as a log grows, in single pages, which cost every reader more per byte.
# So each log is measured twice, with its cache filled in both ways, and neither
# figure depends on what happened to the file before the run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
large_mb=${QV_BENCH_LOG_MB:-1000}
runs=${QV_BENCH_RUNS:-7}

if ! out=$(cmake --build "$build" --target qvstat gen_usage_log bench_run 2>&1); then
  echo "$out" >&2
  exit 1
fi
qvstat="$build/bin/qvstat"
run="$build/bench/bench_run"
gen="$build/bench/gen_usage_log"
data="$build/bench"
# The copies bench_log writes go, also when the run is cut short.
trap 'rm -f "$data"/*.written' EXIT

make_log() {  # file megabytes [--short]; made again when the generator changed
  local want=$(( $2 * 1000 * 1000 ))
  if [ ! -f "$1" ] || [ "$(stat -c %s "$1")" -lt "$want" ] || [ "$gen" -nt "$1" ]; then
    echo "generating $1 ($2 MB)..."
    "$gen" ${3:-} "$1" "$2"
  fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best() { sort -n | head -n 1; }

# One run: "<seconds> <peak kB>", or the failure and an end to the benchmark.
timed() {
  local s kb rc
  read -r s kb rc < <("$run" "$@")
  [ "$rc" = 0 ] || { echo "failed ($rc): $*" >&2; exit 1; }
  echo "$s $kb"
}

# The file's pages in the page cache as reading fills it: dropped (once written out)
# and read back in.
fill_by_reading() {  # file
  sync "$1"
  dd if="$1" iflag=nocache count=0 status=none
  cat "$1" > /dev/null
}

# A copy of the file whose pages are in the page cache as writing fills it, written
# 4 KB at a time; written out, so that no write-back runs during the measurements.
fill_by_writing() {  # file copy
  dd if="$1" of="$2" bs=4k status=none
  sync "$2"
}

# The figures of one file in the page cache, under a heading of how it was filled.
bench_file() {  # heading file goal
  local file=$2 wc_t="" all_t="" one_t="" all_kb=0 one_kb=0 s kb
  local json_t="" by_t="" by1_t="" by_kb=0
  for _ in $(seq "$runs"); do
    read -r s kb < <(timed wc -l "$file"); wc_t+="$s "
    read -r s kb < <(timed "$qvstat" "$file"); all_t+="$s "; [ "$kb" -gt "$all_kb" ] && all_kb=$kb
    read -r s kb < <(QV_THREADS=1 timed "$qvstat" "$file"); one_t+="$s "; [ "$kb" -gt "$one_kb" ] && one_kb=$kb
    read -r s kb < <(timed "$qvstat" --json "$file"); json_t+="$s "
    read -r s kb < <(timed "$qvstat" --by month "$file"); by_t+="$s "; [ "$kb" -gt "$by_kb" ] && by_kb=$kb
    read -r s kb < <(QV_THREADS=1 timed "$qvstat" --by month "$file"); by1_t+="$s "
  done
  local threads
  read -r threads _ < <("$run" --threads "$qvstat" "$file")
  awk -v heading="$1" -v b="$(stat -c %s "$file")" -v threads="$threads" \
      -v w="$(echo $wc_t | tr ' ' '\n' | median)" -v a="$(echo $all_t | tr ' ' '\n' | median)" \
      -v o="$(echo $one_t | tr ' ' '\n' | median)" -v wb="$(echo $wc_t | tr ' ' '\n' | best)" \
      -v ab="$(echo $all_t | tr ' ' '\n' | best)" -v ob="$(echo $one_t | tr ' ' '\n' | best)" \
      -v akb="$all_kb" -v okb="$one_kb" -v goal1="$3" \
      -v j="$(echo $json_t | tr ' ' '\n' | median)" -v jb="$(echo $json_t | tr ' ' '\n' | best)" \
      -v m="$(echo $by_t | tr ' ' '\n' | median)" -v mb="$(echo $by_t | tr ' ' '\n' | best)" \
      -v m1="$(echo $by1_t | tr ' ' '\n' | median)" -v m1b="$(echo $by1_t | tr ' ' '\n' | best)" \
      -v mkb="$by_kb" 'BEGIN {
    printf "  %s (median, best run):\n", heading
    printf "    wc -l                %6.3f s  %6.3f s  %5.0f MB/s\n", w, wb, b / 1e6 / w
    printf "    qvstat, %2d threads   %6.3f s  %6.3f s  %5.0f MB/s  %4.2f, %4.2f x the time of wc -l (goal: at most 1)  peak memory %4.1f MB\n",
           threads, a, ab, b / 1e6 / a, a / w, ab / wb, akb / 1024
    printf "    qvstat, 1 thread     %6.3f s  %6.3f s  %5.0f MB/s  %4.2f, %4.2f x the time of wc -l (goal: at most %s)  peak memory %4.1f MB\n",
           o, ob, b / 1e6 / o, o / w, ob / wb, goal1, okb / 1024
    printf "    qvstat --json        %6.3f s  %6.3f s  %5.0f MB/s  %4.2f, %4.2f x the time of the report (goal: at most 1)\n",
           j, jb, b / 1e6 / j, j / a, jb / ab
    printf "    qvstat --by month    %6.3f s  %6.3f s  %5.0f MB/s  %4.2f, %4.2f x the time of the report (goal: at most 1)  peak memory %4.1f MB\n",
           m, mb, b / 1e6 / m, m / a, mb / ab, mkb / 1024
    printf "    --by month, 1 thread %6.3f s  %6.3f s  %5.0f MB/s  %4.2f, %4.2f x the time of the report on 1 thread\n",
           m1, m1b, b / 1e6 / m1, m1 / o, m1b / ob
  }'
}

# The figures of one log, printed under its title: its cache filled by reading, then
# (on a copy, removed afterwards) by writing.
bench_log() {  # title file goal
  local copy="$2.written"
  awk -v title="$1" -v b="$(stat -c %s "$2")" -v l="$(wc -l < "$2")" \
      'BEGIN { printf "%s: %.0f MB, %d lines (%.1f bytes a line)\n", title, b / 1e6, l, b / l }'
  fill_by_reading "$2"
  bench_file "page cache filled by reading the log" "$2" "$3"
  fill_by_writing "$2" "$copy"
  bench_file "page cache filled by writing the log 4 KB at a time" "$copy" "$3"
  rm -f "$copy"
}

small="$data/usage-1m.log"
large="$data/usage-${large_mb}m.log"
short="$data/usage-short-${large_mb}m.log"
make_log "$small" 1
make_log "$large" "$large_mb"
make_log "$short" "$large_mb" --short

echo "qvstat benchmark: $(nproc) online processors; $runs runs of each, page cache warm; peak memory goal on 1 GB: at most 64 MB"
bench_log "usual lines" "$large" 2
bench_log "short lines" "$short" 3
read -r _ small_kb < <(timed "$qvstat" "$small")
awk -v kb="$small_kb" -v b="$(stat -c %s "$small")" \
    'BEGIN { printf "qvstat peak memory on a %.1f MB log: %.1f MB\n", b / 1e6, kb / 1024 }'
