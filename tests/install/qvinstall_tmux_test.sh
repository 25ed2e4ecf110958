#!/usr/bin/env bash
# Runs qvinstall in a real terminal (tmux at 80 x 25), sends it keys and checks the
# files it writes, its exit status and the screens it shows. Exit 77 (skipped) only when
# tmux cannot run at all.
set -u
qvinstall=$1
source_dir=$2
export LC_ALL=C.UTF-8
work=$(mktemp -d)
. "$source_dir/tests/tmux_lib.sh"
fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }
tmux_start_server

plain() { tm capture-pane -p -t "$case_name"; }
row() { plain | sed -n "$(($1 + 1))p"; }
cursor() { tm display-message -p -t "$case_name" '#{cursor_x},#{cursor_y}'; }
row_without_blanks() { row "$1" | tr -d ' '; }
cells() {  # row from [length]: a stretch of a row of the pane
  local r
  r=$(row "$1")
  if [ $# -gt 2 ]; then echo "${r:$2:$3}"; else echo "${r:$2}"; fi
}

# start name dir [env...] -- [args...]: runs qvinstall in dir in a new 80 x 25 window.
start() {
  case_name=$1 dir=$2
  shift 2
  local envs=() args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  args=("$@")
  rm -f "$work/$case_name.rc"
  local cmd="cd '$dir' && env -u QVCFG ${envs[*]} '$qvinstall' ${args[*]}; echo \$? > '$work/$case_name.rc'; exec sleep 600"
  tm new-window -d -n "$case_name" "$cmd"
  tm resize-window -t "$case_name" -x 80 -y 25 2>/dev/null
}

# keys key...: sends tmux key names one at a time, without waiting: the program reads
# keys typed ahead in order. An Esc that reaches it with the next key's sequence in
# the same read is still a key of its own (Esc Esc is an Esc and a new start), but
# Esc and a plain key (Enter, a letter) would read as Alt and that key: wait for the
# screen between those two.
keys() {
  local k prev=""
  for k in "$@"; do
    case "$prev,$k" in
      Escape,Escape | Escape,Up | Escape,Down | Escape,Left | Escape,Right | Escape,Home | \
        Escape,End | Escape,PPage | Escape,NPage | Escape,F* | Escape,BTab | Escape,IC | Escape,DC) ;;
      Escape,*) fail "keys: Escape and $k at once would read as Alt+$k" ;;
    esac
    tm send-keys -t "$case_name" "$k"
    prev=$k
  done
}

wait_end() {  # waits for the program to end; prints its exit status
  for _ in $(seq "$(patience)"); do
    [ -s "$work/$case_name.rc" ] && { cat "$work/$case_name.rc"; return; }
    sleep 0.1
  done
  echo "none"
}

scratch() {  # name: a folder with copies of the samples
  local d="$work/$1"
  mkdir -p "$d"
  cp "$source_dir/examples/qv.cfg" "$d/qv.cfg"
  echo "$d"
}

expect_eq() {  # what actual expected
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

# Columns 75-84 and 89-91 of all 100 records of a phone directory.
expect_phone_dir() {  # file line codes
  local size
  size=$(stat -c %s "$1" 2>/dev/null || echo 0)
  expect_eq "size of $1" "$size" 11200
  local bad
  bad=$(LC_ALL=C awk -v RS='\r\n' -v line="$2" -v codes="$3" \
    'NR <= 100 && (substr($0, 76, 10) != line || substr($0, 90, 3) != codes) { n++ } END { print n + 0 }' "$1")
  expect_eq "records of $1 unlike '$2' '$3'" "$bad" 0
}

owned_line() {  # file key: the line of the key, line end removed
  tr -d '\r' < "$1" | grep -i "^$2 *=" | head -1
}

main_menu_up() { wait_for "Main Menu" || { fail "no main menu"; plain; }; }

# ---- The first screen, the section and value menus at their places -------------------
d=$(scratch layout)
start layout "$d"
main_menu_up
eventually "title" "Quorvane Installation Program" cells 3 31
eventually "version" "Version 1.10" cells 5 40
eventually "main menu top" "┌─── Main Menu ────┐" cells 2 2 20
eventually "first item" "│ COM Parameter    │" cells 3 2 20
eventually "last item" "│ End Installation │" cells 17 2 20
eventually "main menu bottom" "└──────────────────┘" cells 18 2 20
keys Enter
wait_for "COM Para" || fail "no COM menu"
eventually "COM menu top" "┌─ COM Para ──┐" cells 4 10 15
eventually "COM menu item" "│ COM Port    │" cells 5 10 15
keys Down Enter
eventually "baud menu top" "┌────────┐" cells 7 20 10
eventually "baud menu item" "│ 1200   │" cells 9 20 10
keys Escape Escape End Enter Down Enter
expect_eq "status after Abort" "$(wait_end)" 1

# ---- The road of one change: 9600 baud, Save Setup -----------------------------------
d=$(scratch road)
start road "$d"
main_menu_up
keys Enter Down Enter Up Enter Escape End Enter Enter
expect_eq "status after Save Setup" "$(wait_end)" 0
expect_eq "baud line" "$(owned_line "$d/qv.cfg" baud)" "Baud        = 9600"
expect_phone_dir "$d/qv.fon" "  9600N81 " "2Z2"

# ---- Abort: both files keep their bytes; without the alternate screen the last picture stays
d=$(scratch abort)
printf 'not a phone directory\r\n' > "$d/qv.fon"
cp "$d/qv.cfg" "$work/abort.cfg"; cp "$d/qv.fon" "$work/abort.fon"
start abort "$d" QV_ALTSCREEN=0
main_menu_up
keys Enter Down Enter Down Enter Escape End Enter Down Enter
expect_eq "status after Abort" "$(wait_end)" 1
cmp -s "$d/qv.cfg" "$work/abort.cfg" || fail "qv.cfg changed"
cmp -s "$d/qv.fon" "$work/abort.fon" || fail "qv.fon changed"
eventually "cursor" "0,19" cursor
expect_eq "title kept" "$(cells 3 31)" "Quorvane Installation Program"
expect_eq "main menu kept" "$(cells 3 2 20)" "│ COM Parameter    │"

# ---- Save Setup without a change: the configuration keeps its bytes, the missing phone
# directory is made
d=$(scratch nochange)
start nochange "$d"
main_menu_up
keys End Enter Enter
expect_eq "status" "$(wait_end)" 0
cmp -s "$d/qv.cfg" "$source_dir/examples/qv.cfg" ||
  { fail "qv.cfg changed"; diff <(tr -d '\r' < "$d/qv.cfg") <(tr -d '\r' < "$source_dir/examples/qv.cfg"); }
expect_phone_dir "$d/qv.fon" " 19200N81 " "2Z2"

# ---- Colours: Right, Down, Enter on Marked Text; wrapping at the edges --------------------
d=$(scratch colours)
start colours "$d"
main_menu_up
keys Down Down Down Down Down Down Down Down Down Enter   # Edit Window
keys Down Down Enter Right Down Enter                      # Marked Text 0x20 -> 0x31
keys Home Enter Left Enter                                    # Normal Text 0x0A -> 0x7A
keys Down Enter Up Up Up Enter                             # Border 0x02 -> 0x0F
keys Escape End Enter Enter
expect_eq "status" "$(wait_end)" 0
expect_eq "edit line" "$(owned_line "$d/qv.cfg" edit)" "Edit        = 1,2,72,/2,122,15,49,23,79,On"

# ---- Toggles: Scroll Bar and the Dial window's Zoom ------------------------------------------
d=$(scratch toggles)
start toggles "$d"
main_menu_up
keys Down Enter
wait_for "Scroll Bar  ON" || fail "Scroll Bar does not show ON"
keys End Enter
wait_for "Scroll Bar OFF" || fail "Scroll Bar does not show OFF"
keys Escape Down Down Down Down Down Enter End Enter
wait_for "Zoom          ON" || fail "Dial Zoom does not show ON"
keys Escape End Enter Enter
expect_eq "status" "$(wait_end)" 0
expect_eq "scroll bar" "$(owned_line "$d/qv.cfg" scrollbar)" "ScrollBar   = Off"
expect_eq "dial" "$(owned_line "$d/qv.cfg" dial)" "Dial        = 0,1,53,-3,27,19,31,On"

# ---- The mouse leaves the port the modem takes -----------------------------------------------
d=$(scratch mouse)
start mouse "$d"
main_menu_up
keys Enter Enter Up Enter Escape End Enter Enter   # COM Port: COM 2 -> COM 1
expect_eq "status" "$(wait_end)" 0
expect_eq "port" "$(owned_line "$d/qv.cfg" port)" "Port        = 1        % COM2"
expect_eq "mouse port" "$(owned_line "$d/qv.cfg" mouseport)" "MousePort   = 2"

# ---- The mouse alone: SGR reports as the terminal sends them; tracking off at the end ---------
# click col row [button]: press and release at a 0-based cell.
click() {
  local b=${3:-0} x=$(($1 + 1)) y=$(($2 + 1))
  tm send-keys -t "$case_name" -l $'\e'"[<$b;$x;${y}M"
  tm send-keys -t "$case_name" -l $'\e'"[<$b;$x;${y}m"
}
mouse_flags() { tm display-message -p -t "$case_name" '#{mouse_button_flag}#{mouse_sgr_flag}'; }
d=$(scratch clicks)
start clicks "$d"
main_menu_up
eventually "button and SGR tracking asked for" 11 mouse_flags
click 5 3; click 13 6                      # COM Parameter, Baud Rate
wait_for "115200" || fail "no baud menu"
click 23 12; click 60 20 2                 # 9600, the right button back
click 5 12; click 13 16                    # Edit Window, Marked Text
wait_for "Color Pattern" || fail "no colour grid"
click 40 8; click 60 20 2                  # background 3, foreground 1; back
click 5 17; click 13 19                    # End Installation, Save Setup
expect_eq "status" "$(wait_end)" 0
expect_eq "baud line" "$(owned_line "$d/qv.cfg" baud)" "Baud        = 9600"
expect_eq "edit line" "$(owned_line "$d/qv.cfg" edit)" "Edit        = 1,2,72,/2,10,2,49,23,79,On"
eventually "tracking off at the end" 00 mouse_flags

# ---- QVCFG and dirquorvane choose the files --------------------------------------------------
d="$work/paths"
mkdir -p "$d/etc" "$d/tel"
printf 'port=3\r\ndirquorvane=tel\\\r\n' > "$d/etc/my.cfg"
printf 'port=4\r\n' > "$d/ignored.cfg"
start paths "$d" QVCFG=etc/my.cfg -- ignored.cfg other.fon
main_menu_up
keys End Enter Enter
expect_eq "status" "$(wait_end)" 0
expect_eq "ignored file" "$(cat "$d/ignored.cfg")" $'port=4\r'
expect_phone_dir "$d/tel/qv.fon" "  1200N81 " "1S3"
[ -e "$d/other.fon" ] && fail "the second argument was used despite dirquorvane"

# ---- A save that fails: its message on row 19 of the last screen (no alternate screen) -------
d=$(scratch savefail)
cp "$d/qv.cfg" "$work/savefail.cfg"
mkdir "$d/qv.fon"
# Standard error goes to a file: the message stands there too.
start savefail "$d" QV_ALTSCREEN=0 -- "2> '$work/savefail.err'"
main_menu_up
keys End Enter Enter
expect_eq "status" "$(wait_end)" 1
eventually "message row" 'qvinstall: cannot save qv.fon: not a regular file' row 19
eventually "cursor after the message" "0,20" cursor
expect_eq "standard error" "$(cat "$work/savefail.err")" 'qvinstall: cannot save qv.fon: not a regular file'
cmp -s "$d/qv.cfg" "$work/savefail.cfg" || fail "qv.cfg changed before the directory was found unwritable"
[ -z "$(ls -A "$d/qv.fon")" ] || fail "something was written into the folder in the directory's place"
[ "$(ls -A "$d")" = "qv.cfg
qv.fon" ] || fail "a temporary file was left: $(ls -A "$d")"

# ---- End of keyboard input ends as Abort does ---------------------------------------------
d=$(scratch eof)
cp "$d/qv.cfg" "$work/eof.cfg"
start eof "$d" QV_ALTSCREEN=0 -- "< /dev/null"
expect_eq "status at end of input" "$(wait_end)" 1
cmp -s "$d/qv.cfg" "$work/eof.cfg" || fail "qv.cfg changed"
[ -e "$d/qv.fon" ] && fail "a phone directory was written"
eventually "main menu left on the screen" "│ COM Parameter    │" cells 3 2 20

# ---- The shell's screen given back, the closing message below its last line ------------------
case_name=shellscreen
d=$(scratch shellscreen)
cp "$d/qv.cfg" "$work/shellscreen.cfg"
mkdir "$d/qv.fon"
tm new-window -d -n shellscreen \
  "cd '$d' && printf 'before qvinstall\\n' && env -u QVCFG -u QV_ALTSCREEN '$qvinstall'; echo \$? > '$work/shellscreen.rc'; exec sleep 600"
tm resize-window -t shellscreen -x 80 -y 25 2>/dev/null
main_menu_up
expect_eq "the shell's line hidden meanwhile" "$(row 0)" ""
keys End Enter Enter
expect_eq "status" "$(wait_end)" 1
eventually "the message below it" 'qvinstall: cannot save qv.fon: not a regular file' row 1
eventually "cursor after the message" "0,2" cursor
expect_eq "the shell's line again" "$(row 0)" "before qvinstall"
plain | grep -q "Main Menu" && fail "the last picture stayed"
cmp -s "$d/qv.cfg" "$work/shellscreen.cfg" || fail "qv.cfg changed"

# ---- Esc on the main menu leads to the End menu; the grid names the colour under its marker ---
d=$(scratch wayout)
start wayout "$d" -u NO_COLOR QV_COLORS=256
main_menu_up
keys Down Down Down Down Down Down Down Down Down Enter Down Down Enter   # Edit, Marked Text
wait_for "Color Pattern" || fail "no colour grid"
wait_for "black on green (20h)" || fail "the marker's colour not named: '$(row 24)'"
keys Right Down
wait_for "blue on cyan (31h)" || fail "the move not followed: '$(row 24)'"
tm capture-pane -p -e -t wayout | sed -n 14p | grep -q '38;5;130' || fail "brown is not palette entry 130"
keys Escape
eventually "bottom row (blanks dropped) once the grid is closed" "" row_without_blanks 24
keys Escape Escape
wait_for "Save Setup" || fail "Esc on the main menu did not open the End menu"
keys Down Enter
expect_eq "status after Abort" "$(wait_end)" 1

# ---- A configuration that cannot be opened ---------------------------------------------------
d="$work/missing"
mkdir -p "$d"
start missing "$d" -- nothere.cfg
expect_eq "status" "$(wait_end)" 1
# On standard error, after the program's name: 81 characters, so two rows of the pane.
wait_for "qvinstall: Cannot open configuration file: nothere.cfg: No such file or dire" || fail "no message"
eventually "cursor after the message" "0,2" cursor
plain | grep -q "Main Menu" && fail "a screen was shown"
[ -e "$d/qv.fon" ] && fail "a phone directory was written"

# ---- 80 x 24: the screens wholly in sight; smaller and back: a notice, then the picture -------
d=$(scratch rows24)
start rows24 "$d"
tm resize-window -t rows24 -x 80 -y 24 2>/dev/null
main_menu_up
eventually "main menu top on 24 rows" "┌─── Main Menu ────┐" cells 2 2 20
eventually "main menu bottom on 24 rows" "└──────────────────┘" cells 18 2 20
keys Down Down Down Down Down Down Down Down Down Enter Down Down Enter   # Edit, Marked Text
wait_for "black on green (20h)" || fail "the grid's colour line not in sight"
# Picture rows 1-24 shown: the main menu's top, the colour line above the grid, the grid's
# frame whole down to its bottom line on the terminal's last row.
eventually "the main menu's top" "┌─── Main Menu ────┐" cells 1 2 20
eventually "the colour line above the grid" "black on green (20h)" cells 3 28 20
eventually "the grid's top" "┌───── Color Pattern ──────┐" cells 4 28 28
eventually "the grid's bottom" "└──────────────────────────┘" cells 23 28 28
expect_eq "the cursor over the grid" "$(tm display -p -t rows24 '#{cursor_flag}')" 0
tm resize-window -t rows24 -x 60 -y 20
wait_for "the terminal is 60x20: make it at least 80x24" || fail "no notice when too small"
keys Right
plain | grep -q "Color Pattern" && fail "a clipped picture while too small"
tm resize-window -t rows24 -x 80 -y 24
wait_for "black on cyan (30h)" || fail "the key typed while too small was not kept for after"
wait_for "Color Pattern" || fail "the picture did not come back"
keys Escape Escape Escape
wait_for "Save Setup" || fail "no End menu"
keys Down Enter
expect_eq "status after Abort on 24 rows" "$(wait_end)" 1

# ---- A terminal smaller than 80 x 24: one line, status 1, no file touched ---------------------
case_name=small
d=$(scratch small)
cp "$d/qv.cfg" "$work/small.cfg"
tm new-session -d -s small -x 70 -y 20 \
  "cd '$d' && env -u QVCFG '$qvinstall' 2> '$work/small.err'; echo \$? > '$work/small.rc'; exec sleep 600"
expect_eq "status" "$(wait_end)" 1
grep -q "at least 80x24; this one is 70x20" "$work/small.err" || fail "no message naming the size needed: $(cat "$work/small.err")"
expect_eq "lines of the message, each ended" "$(wc -l < "$work/small.err")" 1
cmp -s "$d/qv.cfg" "$work/small.cfg" || fail "qv.cfg changed"
[ -e "$d/qv.fon" ] && fail "a phone directory was written"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all qvinstall terminal checks passed"
