# The pieces every tmux test shares, sourced by the test scripts. The script sets `work`
# (its scratch folder, which also holds the tmux server's socket) before sourcing, and
# defines `fail` (how a failed check is reported) and `plain` (the text of the pane it
# looks at) before it waits on anything.

# The server's socket lies in the test's own folder, so it goes with the folder; a name
# given with -L would leave a dead socket in tmux's folder under /tmp after every run.
tm() { tmux -S "$work/tmux.sock" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0

# Every wait polls, 10 times a second, for up to a minute: far longer than a loaded
# machine under the sanitizers takes, and spent only when something is wrong. Once a
# check has failed the waits are short, so that a broken program still ends soon.
patience() { if [ "$failures" -eq 0 ]; then echo 600; else echo 20; fi; }

wait_for() {  # text: waits for the pane to show it
  for _ in $(seq "$(patience)"); do
    plain | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "--- the pane, waiting for '$1':"; plain
  return 1
}

# eventually what expected command...: runs the command until it prints the expected
# text (the program's last output may still be on its way to the pane), then checks.
eventually() {
  local what=$1 want=$2 got=""
  shift 2
  for _ in $(seq "$(patience)"); do
    got=$("$@")
    [ "$got" = "$want" ] && break
    sleep 0.1
  done
  [ "$got" = "$want" ] || fail "$what: got '$got', expected '$want'"
}

# Starts the tmux server with an idle 80 x 25 session and no status line; exits 77
# (skipped) when tmux is missing or cannot run here.
tmux_start_server() {
  command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
  tm new-session -d -x 80 -y 25 -s idle "exec sleep 600" 2>/dev/null ||
    { echo "SKIP: tmux cannot start a session here"; exit 77; }
  tm set-option -g status off >/dev/null
}
