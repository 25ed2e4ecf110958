#!/usr/bin/env bash
# qvstat throughput and peak memory. Generates a ~1 GB usage log (and a 1 MB one)
# under $BUILD/bench, then prints qvstat's and `wc -l`'s speed on the same file in
# the same run (best of three, file in the page cache), and qvstat's peak memory
# for the small and the large log.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
large_mb=${QV_BENCH_LOG_MB:-1000}

if ! out=$(cmake --build "$build" --target qvstat gen_usage_log bench_run 2>&1); then
  echo "$out" >&2
  exit 1
fi
qvstat="$build/bin/qvstat"
run="$build/bench/bench_run"
gen="$build/bench/gen_usage_log"
data="$build/bench"

make_log() {  # file megabytes; made again when the generator changed
  local want=$(( $2 * 1000 * 1000 ))
  if [ ! -f "$1" ] || [ "$(stat -c %s "$1")" -lt "$want" ] || [ "$gen" -nt "$1" ]; then
    echo "generating $1 ($2 MB)..."
    "$gen" "$1" "$2"
  fi
}

best_of_3() {  # command... -> "<best seconds> <peak kB>"
  local best="" peak=0 s kb rc
  for _ in 1 2 3; do
    read -r s kb rc < <("$run" "$@")
    [ "$rc" = 0 ] || { echo "failed ($rc): $*" >&2; exit 1; }
    if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $peak"
}

small="$data/usage-1m.log"
large="$data/usage-${large_mb}m.log"
make_log "$small" 1
make_log "$large" "$large_mb"
bytes=$(stat -c %s "$large")
lines=$(wc -l < "$large")
cat "$large" > /dev/null  # into the page cache

read -r wc_s _ < <(best_of_3 wc -l "$large")
read -r qv_s qv_large_kb < <(best_of_3 "$qvstat" "$large")
read -r _ qv_small_kb < <(best_of_3 "$qvstat" "$small")

awk -v b="$bytes" -v l="$lines" -v w="$wc_s" -v q="$qv_s" -v sk="$qv_small_kb" -v lk="$qv_large_kb" \
    -v sf="$(stat -c %s "$small")" 'BEGIN {
  printf "qvstat benchmark: %.0f MB, %d lines\n", b / 1e6, l
  printf "  wc -l      %7.3f s  %8.1f MB/s\n", w, b / 1e6 / w
  printf "  qvstat     %7.3f s  %8.1f MB/s  (%.2f x the time of wc -l)\n", q, b / 1e6 / q, q / w
  printf "  qvstat peak memory: %d kB on a %.1f MB log, %d kB on a %.0f MB log\n", sk, sf / 1e6, lk, b / 1e6
}'
