#!/usr/bin/env bash
# Runs the display demo in a real terminal, tmux at 80 x 25, and checks what the pane
# shows: glyphs, colours, the key words of keys sent to it, and the picture and cursor
# left behind after it ends. Exit 77 (skipped) only when tmux cannot run at all.
set -u
demo=$1
work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/../tmux_lib.sh"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"; exit 77
fi
# The demo's colours must not depend on the caller's NO_COLOR or COLORTERM; the checks
# read the sixteen ANSI colours and the picture left behind, so no palette entries and
# no alternate screen.
plain_env="env -u NO_COLOR -u COLORTERM QV_COLORS=16 QV_ALTSCREEN=0"
run="$plain_env \"$demo\"; echo \$? > \"$work/rc\"; exec sleep 600"
if ! tm new-session -d -x 80 -y 25 "sh -c '$run'"; then
  echo "SKIP: tmux cannot start a session here"; exit 77
fi
tm set-option -g status off >/dev/null
tm resize-window -x 80 -y 25 2>/dev/null

plain() { tm capture-pane -p; }
coloured() { tm capture-pane -p -e; }
row() { plain | sed -n "$(($1 + 1))p"; }

cursor_flag() { tm display -p '#{cursor_flag}'; }

wait_rc() {  # waits for the demo to end and write its exit status
  for _ in $(seq "$(patience)"); do
    [ -s "$work/rc" ] && return 0
    sleep 0.1
  done
  return 1
}

wait_for "Keys:" || { fail "the demo never drew its picture"; plain; exit 1; }

# Glyphs: code page 437 as Unicode.
expect_row() {  # row text
  [ "$(row "$1")" = "$2" ] || fail "row $1 is '$(row "$1")', expected '$2'"
}
expect_row 0 " Display check"
expect_row 4 "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"
expect_row 5 "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
expect_row 6 "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"
expect_row 8 "╔══════════╗"
expect_row 9 "║ Parity   ║"

# Colours in the PC's order. The coloured capture is read back into cells: glyph,
# foreground, background and blink of every column of a row, as tmux keeps them.
export LC_ALL=C.UTF-8
sgr_re=$'^\e\\[([0-9;]*)m'
parse_screen() {  # fills CELL["row,col"] with "glyph|fg|bg|blink"; colours carry on across rows
  local line i col r=0 fg=39 bg=49 bl=0 p params
  declare -gA CELL=()
  while IFS= read -r line; do
    i=0 col=0
    while [ "$i" -lt "${#line}" ]; do
      if [[ ${line:i} =~ $sgr_re ]]; then
        IFS=';' read -ra params <<< "${BASH_REMATCH[1]:-0}"
        for p in "${params[@]}"; do
          case "$p" in
            0|'') fg=39 bg=49 bl=0 ;;
            5) bl=1 ;; 25) bl=0 ;;
            3[0-79]|9[0-7]) fg=$p ;;
            4[0-79]|10[0-7]) bg=$p ;;
          esac
        done
        i=$((i + ${#BASH_REMATCH[0]}))
        continue
      fi
      CELL["$r,$col"]="${line:i:1}|$fg|$bg|$bl"
      col=$((col + 1)) i=$((i + 1))
    done
    r=$((r + 1))
  done < <(coloured)
}
expect_cell() {  # row col glyph fg bg blink ("-" for fg: any, as for a blank)
  local got=${CELL["$1,$2"]:-none} want="$3|$4|$5|$6" g f b l
  if [ "$4" = - ] && [ "$got" != none ]; then
    IFS='|' read -r g f b l <<< "$got"
    got="$g|-|$b|$l"
  fi
  [ "$got" = "$want" ] || fail "cell ($2,$1) is '$got', expected '$want'"
}
parse_screen
expect_cell 0 1 D 97 44 0                       # white on blue
pc_fg=(30 34 32 36 31 35 33 37 90 94 92 96 91 95 93 97)
for i in "${!pc_fg[@]}"; do expect_cell 2 "$i" █ "${pc_fg[$i]}" 40 0; done
pc_bg=(40 44 42 46 41 45 43 47)
for i in "${!pc_bg[@]}"; do expect_cell 2 $((20 + i)) " " - "${pc_bg[$i]}" 0; done
expect_cell 2 30 b 93 40 1                      # blinking yellow
expect_cell 8 0 ╔ 93 41 0                       # yellow on red frame
expect_cell 9 2 P 30 47 0                       # black on light grey bar
expect_cell 9 1 " " - 47 0

# A resize repaints: wipe the pane (tmux resets its terminal), change the size (the
# picture comes back, cut to it), wipe again and come back to 80 x 25; the whole
# picture must be there again.
tm send-keys -R
[ -z "$(plain | tr -d ' \n')" ] || fail "the pane was not wiped"
tm resize-window -x 60 -y 20
wait_for " Display check" || fail "no repaint at 60 x 20"
tm send-keys -R
tm resize-window -x 80 -y 25
wait_for "Keys:" || fail "no repaint after a resize"
eventually "row 5 after the resize" "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" row 5
parse_screen
expect_cell 2 30 b 93 40 1

# Keys arrive as PC key words.
keys=(Up Down Left Right Home End PPage NPage Enter)
words=(4800 5000 4B00 4D00 4700 4F00 4900 5100 1C0D)
for i in "${!keys[@]}"; do
  tm send-keys "${keys[$i]}"
  wait_for "${words[$i]}" || fail "${keys[$i]} did not arrive as ${words[$i]}: '$(row 12)'"
done
expected_keys="Keys: ${words[*]}"
[ "$(row 12)" = "$expected_keys" ] || fail "keys row is '$(row 12)', expected '$expected_keys'"
cursor=$(tm display -p '#{cursor_x},#{cursor_y}')
[ "$cursor" = "51,12" ] || fail "cursor at $cursor while waiting, expected 51,12"

tm send-keys Escape
wait_rc || fail "the demo did not end on Esc"
[ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$work/rc" 2>/dev/null)"

# The picture stays, with the Esc key word, and the cursor is where the demo left it.
eventually "cursor after exit" "0,19,1" tm display -p '#{cursor_x},#{cursor_y},#{cursor_flag}'
expect_row 0 " Display check"
expect_row 12 "$expected_keys 011B"
parse_screen
expect_cell 0 1 D 97 44 0

# Killed while the cursor is hidden and colours are set: the terminal comes back with
# the cursor shown and colours reset, and the program ends by the signal (status 143).
rm -f "$work/rc"
tm new-window "sh -c '$plain_env \"$demo\"; echo \$? > \"$work/rc\"; printf after; exec sleep 600'"
wait_for "Keys:" || fail "the second run never drew its picture"
tm send-keys F1
wait_for "3B00" || fail "F1 did not arrive as 3B00"
eventually "the cursor after F1 (shown)" 0 cursor_flag
demo_pid=$(pgrep -P "$(tm display -p '#{pane_pid}')" | head -1)

# After the program is stopped and continued (the way back from Ctrl-Z) the picture
# is painted again, here over a pane wiped meanwhile, and the cursor stays hidden.
# (Ctrl-Z itself needs a job-control shell; under sh -c it would be discarded.)
kill -STOP "$demo_pid"
tm send-keys -R
kill -CONT "$demo_pid"
wait_for "Keys: 3B00" || fail "no repaint after the program continued"
# The wipe showed the cursor; the repaint hides it again.
eventually "the cursor after the program continued (shown)" 0 cursor_flag

kill -TERM "$demo_pid"
wait_rc
[ "$(cat "$work/rc" 2>/dev/null)" = 143 ] || fail "status after SIGTERM is '$(cat "$work/rc" 2>/dev/null)', expected 143"
wait_for "after" || fail "nothing printed after the demo was killed"
[ "$(tm display -p '#{cursor_flag}')" = 1 ] || fail "cursor still hidden after SIGTERM"
parse_screen
# The shell's word for the signal, in the terminal's own colours, on a line of its own
# below the picture (the hidden BIOS cursor stood on its last row), then "after".
expect_row 12 "Keys: 3B00"
expect_cell 13 0 T 39 49 0
expect_row 13 "Terminated"
expect_cell 14 0 a 39 49 0
expect_row 14 "after"

if [ "$failures" -gt 0 ]; then
  echo "--- pane:"; coloured | cat -v
  exit 1
fi
echo "display in tmux: all checks passed"
