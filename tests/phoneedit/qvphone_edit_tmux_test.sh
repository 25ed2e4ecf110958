#!/usr/bin/env bash
# Runs qvphone --edit in a real terminal (tmux at 80 x 25): keys sent, the screens waited
# for by their content, the files and the exit status checked. Exit 77 (skipped) only
# when tmux cannot run at all.
set -u
qvphone=$1
source_dir=$2
export LC_ALL=C.UTF-8
work=$(mktemp -d)
. "$source_dir/tests/tmux_lib.sh"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmux_start_server

plain() { tm capture-pane -p -t edit; }
wait_end() {
  for _ in $(seq "$(patience)"); do
    [ -s "$work/rc" ] && { cat "$work/rc"; return; }
    sleep 0.1
  done
  echo none
}
key() { tm send-keys -t edit "$@"; }

cp "$source_dir/examples/qv.fon" "$source_dir/examples/qv.mem" "$work/"
tm new-window -d -n edit "cd '$work' && '$qvphone' --edit qv.fon; echo \$? > '$work/rc'; exec sleep 600"
tm resize-window -t edit -x 80 -y 25 2>/dev/null

wait_for "Puffin Online" || fail "no list"
wait_for "Ins add" || fail "no status line"
# Entry 3's form; its name gets " II", the form is accepted.
key Down Down Enter
wait_for "Entry 3" || fail "no form"
key End
key -l " II"
key F10
wait_for "Pelican Board II" || fail "the list does not show the new name"
wait_for "changed" || fail "no mark of a change"
# Esc asks; S saves.
key Escape
wait_for "Unsaved changes" || fail "no question on leaving"
key s
[ "$(wait_end)" = 0 ] || fail "exit status after Save"
name=$(LC_ALL=C sed -n '3p' "$work/qv.fon" | cut -c1-30)
[ "$name" = "Pelican Board II              " ] || fail "entry 3 reads '$name'"
cmp -s "$work/qv.mem" "$source_dir/examples/qv.mem" || fail "the memo file changed"
LC_ALL=C sed -n '3!p' "$work/qv.fon" | cmp -s - <(LC_ALL=C sed -n '3!p' "$source_dir/examples/qv.fon") ||
  fail "other entries changed"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "qvphone --edit in tmux: all checks passed"
