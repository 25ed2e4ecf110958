#pragma once
// PC key words from terminal input bytes.
//
// A key word is what the PC BIOS keyboard service returns: scan code in the high byte,
// character code in the low byte (0 for keys without one: arrows, F1-F12, Alt+letter).
// Enter 1C0Dh, Esc 011Bh, Up 4800h, F1 3B00h ...
#include <cstdint>

constexpr int TERM_KEY_EOF = -1;

// The next key from the terminal (raw mode) or from standard input when that is not a
// terminal: a key word 0..FFFFh, or TERM_KEY_EOF at end of input, and on every call after.
// Blocks until a key arrives.
int term_read_key();
