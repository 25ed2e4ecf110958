#!/usr/bin/env bash
# Runs the bash completion function as bash runs it on a line, and checks what it
# offers for a few words: options from --help, --by's periods and --set's keys and
# values from the programs, file names. The zsh and fish files are checked for syntax
# where those shells are installed.
# Usage: completion_test.sh <build dir> <source dir>
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qvcompletion.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export PATH="$build/bin:$PATH"
. "$source_dir/completion/qvtools.bash"

# What the completion offers at the end of the line, sorted, on one line.
offered() {
  COMP_LINE=$1
  COMP_POINT=${#1}
  read -r -a COMP_WORDS <<<"$1"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _qvtools "${COMP_WORDS[0]}" "" ""
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

cd "$work" && touch qv.fon qv.mem usage.log
while IFS='|' read -r line expected; do
  got=$(offered "$line")
  [ "$got" = "$expected" ] || fail "'$line': offered '$got', expected '$expected'"
done <<'CASES'
qvstat --j|--json
qvphone --e|--edit --export
qvstat --by |day month week
qvstat --json --by w|week
qvinstall --set parity=|E N O
qvinstall --set videotype=B|B\&W
qvinstall --set scrollb|scrollbar=Off scrollbar=On
qvinstall --set mou|mouseacc=Off mouseacc=On mouseport=1 mouseport=2 mousetype=MSMouse mousetype=Mousesys mousetype=None
qvinstall --set men|menu= menubar=
qvinstall --g|--get
qvphone qv.|qv.fon qv.mem
qvstat --by day u|usage.log
CASES

# Every option each program's help names is offered after "-".
for prog in qvinstall qvstat qvphone; do
  got=$(offered "$prog -")
  for option in -h --help --version; do
    [[ " $got " == *" $option "* ]] || fail "$prog -: $option not offered in '$got'"
  done
done

command -v zsh >/dev/null && { zsh -n "$source_dir/completion/_qvtools" || fail "zsh: _qvtools"; }
command -v fish >/dev/null && { fish -n "$source_dir/completion/qvtools.fish" || fail "fish: qvtools.fish"; }

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "bash completion checked; zsh and fish files where the shells are installed"
