#!/usr/bin/env bash
# Checks each manual page against its program: the sections a page has (and no filler),
# three examples or more, and an ENVIRONMENT that names every variable the program's
# code reads, as env_read.sh finds them in the built program.
# Usage: pages_test.sh <build dir> <source dir>
set -u
build=$1
source_dir=$2
command -v man >/dev/null || { echo "SKIP: man is not installed (Debian package man-db)"; exit 77; }
for tool in objdump addr2line; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (binutils)"; exit 77; }
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The sections every page has, in this order, and those a program has besides.
required="NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT EXIT_STATUS EXAMPLES SEE_ALSO"
declare -A extra=([qvinstall]="KEYS MOUSE" [qvstat]="" [qvphone]="KEYS THE_EDITOR")

for prog in qvinstall qvstat qvphone; do
  page="$source_dir/man/$prog.1"
  sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr ' ' '_')
  # Every required section, in order; every other one a known extra.
  got_required=$(for s in $sections; do [[ " $required " == *" $s "* ]] && echo "$s"; done | tr '\n' ' ')
  [ "$got_required" = "$required " ] || fail "$prog.1: sections '$got_required', expected '$required'"
  for s in $sections; do
    [[ " $required ${extra[$prog]} " == *" $s "* ]] || fail "$prog.1: section $s is not one of its own"
  done
  # The NAME line says what the program does.
  name_line=$(sed -n '/^\.SH NAME/{n;p}' "$page")
  prefix="$prog \\- "
  [[ "$name_line" == "$prefix"* && ${#name_line} -ge $((${#prefix} + 20)) ]] || fail "$prog.1: NAME line '$name_line'"
  examples=$(sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$page" | grep -c '^\.TP')
  [ "$examples" -ge 3 ] || fail "$prog.1: $examples examples, fewer than 3"

  environment=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | sed -n '/^ENVIRONMENT$/,/^[A-Z][A-Z ]*$/p')
  read_vars=$(bash "$source_dir/man/env_read.sh" "$build/bin/$prog")
  [ -n "$read_vars" ] || fail "$prog: no variable found in the program at all"
  for var in $read_vars; do
    [[ "$var" == UNNAMED* ]] && { fail "$prog: $var"; continue; }
    grep -qw -- "$var" <<<"$environment" || fail "$prog reads $var, which its page's ENVIRONMENT does not name"
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "manual pages checked: sections, examples, the variables each program reads"
