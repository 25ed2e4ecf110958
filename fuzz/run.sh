#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS each, all at once, and prints
# each one's figures: its runs, seconds, runs a second and coverage. Usage: fuzz/run.sh <fuzz build dir> [target...]
#
# The seed corpus of fuzz/corpus/<target>/ is read, never written: new inputs go to
# <build>/corpus/<target>/, and a crash, hang or sanitizer report leaves its input in
# <build>/artifacts/<target>/ and makes the script fail.
set -u
build=${1:?usage: fuzz/run.sh <fuzz build dir> [target...]}
shift
# Absolute: every target works in a scratch folder of its own.
build=$(cd "$build" && pwd)
# The targets write and sync small files all the time; a memory filesystem keeps that fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-60}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seed in "$here"/corpus/*/; do targets+=("$(basename "$seed")"); done
fi

run_one() {
  local t=$1
  local work="$build/corpus/$t" art="$build/artifacts/$t/" log="$build/logs/$t.log"
  mkdir -p "$work" "$art" "$(dirname "$log")"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$art" "$work" "$here/corpus/$t" >"$log" 2>&1
}

pids=()
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "no fuzz target $build/fuzz/fuzz_$t" >&2; exit 2; }
  run_one "$t" & pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=clean; else result="FINDING (see $build/artifacts/$t/)"; status=1; fi
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  rate=?
  if [ -n "${runs:-}" ] && [ -n "${secs:-}" ] && [ "$secs" -gt 0 ]; then rate=$(( runs / secs )); fi
  printf '%-14s %10s runs %5ss %8s/s  %-10s %s\n' "$t" "${runs:-?}" "${secs:-?}" "$rate" "${cov:-}" "$result"
done
exit $status
