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

# ---- Find, copy, undo and save: "heron" finds entry 19; F5 copies it to entry 5, the
# lowest empty one; Ctrl+U takes the copy back; Ctrl+Ins copies it again; F2 saves the
# directory alone (no memo moved); Ctrl-C with nothing left to save ends the editor ----
cp "$source_dir/examples/qv.fon" "$source_dir/examples/qv.mem" "$work/"
rm -f "$work/rc"
tm kill-window -t edit
tm new-window -d -n edit "cd '$work' && '$qvphone' --edit qv.fon; echo \$? > '$work/rc'; exec sleep 600"
tm resize-window -t edit -x 80 -y 25 2>/dev/null
wait_for "F1 help" || fail "no list for the find"
key /
wait_for "Find:" || fail "no find line"
key -l "HERON"
key Enter
wait_for '"HERON" in entry 19' || fail "heron not found in entry 19"
key F5
wait_for "Copied entry 19 to entry 5" || fail "no copy"
wait_for "   5 Blue Heron Online" || fail "the copy is not in the list"
key C-u
wait_for "Undone: the copy of entry 19 to 5" || fail "no undo"
wait_for "   5 (empty)" || fail "the undo left the copy"
key Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up
key /
key Enter
wait_for '"HERON" in entry 19' || fail "the second find"
key C-IC
wait_for "Copied entry 19 to entry 5" || fail "no copy by Ctrl+Ins"
key F2
wait_for "Saved qv.fon (its memo file was as on disk)" || fail "no save of the directory alone"
key C-c
[ "$(wait_end)" = 130 ] || fail "Ctrl-C with nothing to save: status $(cat "$work/rc" 2>/dev/null)"
[ "$(LC_ALL=C sed -n '5p' "$work/qv.fon")" = "$(LC_ALL=C sed -n '19p' "$source_dir/examples/qv.fon")" ] ||
  fail "entry 5 is not entry 19's copy"
cmp -s "$work/qv.mem" "$source_dir/examples/qv.mem" || fail "the memo file changed"

# ---- 80 x 24: the list of 20 entries, the form and the key line in sight; a paste is text;
# smaller and back, taller and back; without the alternate screen the shell's line below
# the picture ----
row() { plain | sed -n "$(($1 + 1))p"; }
cp "$source_dir/examples/qv.fon" "$source_dir/examples/qv.mem" "$work/"
rm -f "$work/rc"
tm kill-window -t edit
tm new-session -d -s rows24 -x 80 -y 24 \
  "cd '$work' && QV_ALTSCREEN=0 '$qvphone' --edit qv.fon; s=\$?; echo RC=\$s; echo \$s > '$work/rc'; exec sleep 600"
tm rename-window -t rows24 edit
wait_for "  20 Moss Hill Depot" || fail "no list of 20 entries on 24 rows"
eventually "the list's bottom frame" "└" eval 'row 22 | cut -c1-3'
eventually "the key line on the last row" " F1 help  Enter edit" eval 'row 23 | cut -c1-20'
key Enter
wait_for "Entry 1" || fail "no form on 24 rows"
wait_for "Tab/" || fail "no form keys on the last row"
# A paste of three lines into Name: one name, no Enter, Phone untouched.
key End
tm set-buffer -b three "$(printf 'X\nS\nThird')"
tm paste-buffer -p -b three -t edit
wait_for "Puffin OnlineX S Third" || fail "the paste is not the name's text"
plain | grep -q "1-555-314-0168" || fail "the phone number changed"
key F10
wait_for "   1 Puffin OnlineX S Third" || fail "the form did not close with the pasted name"
# Smaller: a notice and keys wait; back: the picture, the key typed meanwhile done.
tm resize-window -t edit -x 60 -y 20
wait_for "the terminal is 60x20: make it at least 80x24" || fail "no notice when too small"
key End
tm resize-window -t edit -x 80 -y 24
wait_for " 100 (empty)" || fail "the key typed while too small was not kept for after"
# Taller: the list grows with the terminal (26 entries on 30 rows), the key line last.
tm resize-window -t edit -x 80 -y 30
wait_for "  75 " || fail "the list did not grow with the terminal"
eventually "the key line on the last of 30 rows" " F1 help  Enter edit" eval 'row 29 | cut -c1-20'
tm resize-window -t edit -x 80 -y 24
eventually "the key line on the last of 24 rows again" " F1 help  Enter edit" eval 'row 23 | cut -c1-20'
key Escape
wait_for "Unsaved changes" || fail "no question on leaving"
key d
eventually "status after Discard" 1 wait_end
# The picture stays down to its key line; the shell's next output stands on a line of
# its own below it (its line end scrolls the pane up once more).
eventually "the shell's line" "RC=1" row 22
eventually "the key line above it" " F1 help  Enter edit" eval 'row 21 | cut -c1-20'

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "qvphone --edit in tmux: all checks passed"
