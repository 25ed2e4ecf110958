#pragma once
// Console key input as DOS's getch gives it: one key, no echo, no line buffering.

constexpr int DOS_KEY_EOF = -1;

// The character code of the next key (1..255, or 0 for Ctrl-@). A key without a
// character code (an arrow, a function key) gives two calls: 0, then its scan code.
// From the terminal in raw mode (restored at every exit, including SIGINT, SIGTERM and
// SIGHUP), or from standard input as plain bytes when that is not a terminal.
// DOS_KEY_EOF at end of input (a closed pipe, a hung-up terminal), on every later call too.
int dos_getch();
