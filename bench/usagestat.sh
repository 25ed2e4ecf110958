#!/usr/bin/env bash
# qvstat's speed beside `wc -l` on the same file in the same run, every output and
# several logs beside the plain report, and its peak memory.
#
# Two logs of ~1 GB (QV_BENCH_LOG_MB) under QV_BENCH_DIR (default $BUILD/bench): the
# usual one (sessions of one to four calls, lines of 62 bytes on average) and one of
# short lines (about 35 bytes). Each is put in the page cache, then read RUNS times
# (QV_BENCH_RUNS, default 7), every command below once a turn, one after the other:
#   wc -l; qvstat on its usual threads and on one (QV_THREADS=1); --json; --by month,
#   week and day, each also with --json; the same log cut into four logs between
#   lines, read as several logs; and, when QV_BENCH_BASELINE names another qvstat
#   (an earlier build), the plain report of that one.
# Each command is printed with its median and best run, and with the median of its
# ratios to the command it is measured against, taken turn by turn (the two ran one
# after the other, so the ratio of a turn is little moved by a machine whose load
# changes between turns): qvstat against wc -l, each output against the plain report
# on as many threads, several logs against the one log, the report against the
# baseline's. Also the threads qvstat used and its peak memory, and its peak memory
# on a 1 MB log.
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
baseline=${QV_BENCH_BASELINE:-}

if ! out=$(cmake --build "$build" --target qvstat gen_usage_log bench_run 2>&1); then
  echo "$out" >&2
  exit 1
fi
qvstat="$build/bin/qvstat"
run="$build/bench/bench_run"
gen="$build/bench/gen_usage_log"
data=${QV_BENCH_DIR:-$build/bench}
mkdir -p "$data"
# The copies and pieces bench_log writes go, also when the run is cut short.
trap 'rm -f "$data"/*.written "$data"/*.part.*' EXIT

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
fill_by_reading() {  # file...
  local f
  for f in "$@"; do
    sync "$f"
    dd if="$f" iflag=nocache count=0 status=none
    cat "$f" > /dev/null
  done
}

# A copy of the file whose pages are in the page cache as writing fills it, written
# 4 KB at a time; written out, so that no write-back runs during the measurements.
fill_by_writing() {  # file copy
  dd if="$1" of="$2" bs=4k status=none
  sync "$2"
}

# The log cut into four logs between lines, named <file>.part.1 to 4, their pages
# cached as the log's are: by reading, or by writing 4 KB at a time.
make_parts() {  # file reading|writing
  local k piece
  split -n l/4 -a 1 --numeric-suffixes=1 "$1" "$1.piece."
  for k in 1 2 3 4; do
    piece="$1.piece.$k"
    if [ "$2" = writing ]; then
      fill_by_writing "$piece" "$1.part.$k"
    else
      mv "$piece" "$1.part.$k"
      fill_by_reading "$1.part.$k"
    fi
    rm -f "$piece"
  done
}

# The commands of a turn: a label, the command it is measured against (its label, or
# "-"), the goal of that ratio ("-": none), and the command line.
labels=() against=() goals=() commands=()
add() { labels+=("$1"); against+=("$2"); goals+=("$3"); commands+=("$4"); }

commands_for() {  # file
  local file=$1 parts="$1.part.1 $1.part.2 $1.part.3 $1.part.4" one="env QV_THREADS=1" period
  labels=() against=() goals=() commands=()
  add "wc -l" - - "wc -l $file"
  add "qvstat" "wc -l" 1 "$qvstat $file"
  add "qvstat, 1 thread" "wc -l" "$2" "$one $qvstat $file"
  if [ -n "$baseline" ]; then
    add "baseline" - - "$baseline $file"
    add "baseline, 1 thread" - - "$one $baseline $file"
    add "qvstat against the baseline" "baseline" 1 "$qvstat $file"
    add "1 thread against the baseline" "baseline, 1 thread" 1 "$one $qvstat $file"
  fi
  add "--json" "qvstat" 1.02 "$qvstat --json $file"
  add "--json, 1 thread" "qvstat, 1 thread" 1.02 "$one $qvstat --json $file"
  for period in month week day; do
    add "--by $period" "qvstat" 1.05 "$qvstat --by $period $file"
    add "--by $period, 1 thread" "qvstat, 1 thread" 1.05 "$one $qvstat --by $period $file"
    add "--by $period --json" "qvstat" 1.05 "$qvstat --by $period --json $file"
    add "--by $period --json, 1 thread" "qvstat, 1 thread" 1.05 "$one $qvstat --by $period --json $file"
  done
  add "four logs" "qvstat" - "$qvstat $parts"
  add "four logs, 1 thread" "qvstat, 1 thread" - "$one $qvstat $parts"
}

index_of() {  # label
  local i
  for i in "${!labels[@]}"; do [ "${labels[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

# The figures of one file in the page cache, under a heading of how it was filled.
bench_file() {  # heading file goal-of-one-thread
  local file=$2 r i s kb
  commands_for "$file" "$3"
  local -a times=() peaks=()
  for r in $(seq "$runs"); do
    for i in "${!commands[@]}"; do
      # shellcheck disable=SC2086
      read -r s kb < <(timed ${commands[$i]})
      times[$i]+="$s "
      [ "${peaks[$i]:-0}" -lt "$kb" ] && peaks[$i]=$kb
    done
  done
  local threads
  read -r threads _ < <("$run" --threads "$qvstat" "$file")
  printf "  %s (median, best run; ratio: median of the turns' ratios):\n" "$1"
  printf "    %-34s %7s %7s %6s  %s\n" "" "median" "best" "MB/s" "ratio (goal)"
  local bytes ref med fastest ratio line
  bytes=$(stat -c %s "$file")
  for i in "${!commands[@]}"; do
    med=$(echo ${times[$i]} | tr ' ' '\n' | median)
    fastest=$(echo ${times[$i]} | tr ' ' '\n' | best)
    line=$(awk -v label="${labels[$i]}" -v med="$med" -v fastest="$fastest" -v b="$bytes" \
               'BEGIN { printf "    %-34s %7.3f %7.3f %6.0f", label, med, fastest, b / 1e6 / med }')
    [ "${labels[$i]}" = qvstat ] && line=$(printf "%s  (%s threads)" "$line" "$threads")
    ref=$(index_of "${against[$i]}")
    if [ "$ref" -ge 0 ]; then
      # The ratio of each turn, then their median.
      ratio=$(paste <(echo ${times[$i]} | tr ' ' '\n') <(echo ${times[$ref]} | tr ' ' '\n') |
              awk '{ printf "%.4f\n", $1 / $2 }' | median)
      line+=$(printf "  %4.2f x %s" "$ratio" "${against[$i]}")
      [ "${goals[$i]}" != - ] && line+=" (goal: at most ${goals[$i]})"
    fi
    case "${labels[$i]}" in
      qvstat | "qvstat, 1 thread" | "--by month") line+=$(awk -v kb="${peaks[$i]}" 'BEGIN { printf "  peak memory %.1f MB", kb / 1024 }') ;;
    esac
    echo "$line"
  done
}

# The figures of one log, printed under its title: its cache filled by reading, then
# (on a copy, removed afterwards) by writing.
bench_log() {  # title file goal
  local copy="$2.written"
  awk -v title="$1" -v b="$(stat -c %s "$2")" -v l="$(wc -l < "$2")" \
      'BEGIN { printf "%s: %.0f MB, %d lines (%.1f bytes a line)\n", title, b / 1e6, l, b / l }'
  fill_by_reading "$2"
  make_parts "$2" reading
  bench_file "page cache filled by reading the log" "$2" "$3"
  rm -f "$2".part.*
  fill_by_writing "$2" "$copy"
  make_parts "$copy" writing
  bench_file "page cache filled by writing the log 4 KB at a time" "$copy" "$3"
  rm -f "$copy" "$copy".part.*
}

small="$data/usage-1m.log"
large="$data/usage-${large_mb}m.log"
short="$data/usage-short-${large_mb}m.log"
make_log "$small" 1
make_log "$large" "$large_mb"
make_log "$short" "$large_mb" --short

echo "qvstat benchmark: $(nproc) online processors; $runs runs of each, in turns, page cache warm; peak memory goal on 1 GB: at most 64 MB"
[ -n "$baseline" ] && echo "baseline: $baseline"
bench_log "usual lines" "$large" 2
bench_log "short lines" "$short" 3
read -r _ small_kb < <(timed "$qvstat" "$small")
awk -v kb="$small_kb" -v b="$(stat -c %s "$small")" \
    'BEGIN { printf "qvstat peak memory on a %.1f MB log: %.1f MB\n", b / 1e6, kb / 1024 }'
