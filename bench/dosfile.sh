#!/usr/bin/env bash
# Line reads of the DOS file layer: dos_fgets over the ~1 GB usage log of the qvstat
# benchmark (generated under $BUILD/bench when missing), in text mode (CR LF pairs,
# Ctrl-Z search) and binary mode, beside `wc -l` on the same file. Best of three,
# file in the page cache.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
large_mb=${QV_BENCH_LOG_MB:-1000}

cmake --build "$build" --target dos_fgets_bench gen_usage_log bench_run >/dev/null
run="$build/bench/bench_run"
log="$build/bench/usage-${large_mb}m.log"
if [ ! -f "$log" ] || [ "$(stat -c %s "$log")" -lt $(( large_mb * 1000 * 1000 )) ]; then
  echo "generating $log ($large_mb MB)..."
  "$build/bench/gen_usage_log" "$log" "$large_mb"
fi
cat "$log" > /dev/null

best_of_3() {  # command... -> best seconds
  local best="" s kb rc
  for _ in 1 2 3; do
    read -r s kb rc < <("$run" "$@")
    [ "$rc" = 0 ] || { echo "failed ($rc): $*" >&2; exit 1; }
    if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
  done
  echo "$best"
}

bytes=$(stat -c %s "$log")
wc_s=$(best_of_3 wc -l "$log")
text_s=$(best_of_3 "$build/bench/dos_fgets_bench" "$log" 255)
bin_s=$(best_of_3 "$build/bench/dos_fgets_bench" "$log" 255 b)
awk -v b="$bytes" -v w="$wc_s" -v t="$text_s" -v n="$bin_s" 'BEGIN {
  printf "dos_fgets benchmark: %.0f MB\n", b / 1e6
  printf "  wc -l             %7.3f s  %8.1f MB/s\n", w, b / 1e6 / w
  printf "  dos_fgets text    %7.3f s  %8.1f MB/s  (%.2f x the time of wc -l)\n", t, b / 1e6 / t, t / w
  printf "  dos_fgets binary  %7.3f s  %8.1f MB/s  (%.2f x the time of wc -l)\n", n, b / 1e6 / n, n / w
}'
