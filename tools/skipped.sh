#!/usr/bin/env bash
# Prints, after a ctest run, each test that was skipped and why: ctest itself shows
# only "***Skipped". The reasons come from the run's log: the line after a GoogleTest
# "Skipped" and the "SKIP: ..." line of the shell tests.
# Usage: skipped.sh <build dir>
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); reason = ""; skipped = 0; next }
  take { reason = $0; take = 0; next }
  /: Skipped$/ { take = 1; next }
  /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { skipped = 1; next }
  /^SKIP: / { skipped = 1; reason = substr($0, 7); next }
  /^"[^"]*" end time:/ {
    if (skipped) printf "skipped %s: %s\n", name, reason == "" ? "(no reason given)" : reason
    skipped = 0
  }
' "$log"
