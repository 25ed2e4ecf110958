#!/usr/bin/env bash
# Terminal display: bytes sent and CPU time for a full 80 x 25 frame of mixed colours
# and for a 16-cell selection bar move, beside the floor for the same change.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
cmake --build "$build" --target bench_display >/dev/null
"$build/bench/bench_display"
