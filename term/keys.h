#pragma once
// PC key words from terminal input bytes.
//
// A key word is what the PC BIOS keyboard service returns: scan code in the high byte,
// character code in the low byte (0 for keys without one: arrows, F1-F12, Alt+letter).
// Enter 1C0Dh, Esc 011Bh, Up 4800h, F1 3B00h ...
#include <cstdint>

#include "term/keydecode.h"
#include "term/paste.h"

constexpr int TERM_KEY_EOF = -1;
// A whole bracketed paste was read: its text is term_last_paste().
constexpr int TERM_KEY_PASTE = -7;
// The terminal changed its size (its resize hook has run) while no key was read.
constexpr int TERM_KEY_RESIZE = -8;

// The next key from the terminal (raw mode) or from standard input when that is not a
// terminal: a key word 0..FFFFh, or TERM_KEY_EOF at end of input, and on every call after.
// Blocks until a key arrives. Starts raw input (term/tty.h) on its first call. From a
// pipe or file, LF is Enter and an Esc that begins no sequence is the Esc key (never
// Alt with the next key), so that scripts can feed lines and Esc. Escape sequences
// the decoder does not know (term/keydecode.h) are skipped whole, and so are mouse
// reports, pastes and resizes.
int term_read_key();

constexpr int TERM_BYTE_TIMEOUT = -2;

// The next key or mouse report: a key word as term_read_key gives it, TERM_KEY_MOUSE
// with the report in *mouse, TERM_KEY_UNMAPPED for a character that code page 437
// lacks (which term_read_key drops), TERM_KEY_PASTE for a whole bracketed paste (read to
// its end, however long it takes, and kept in term_last_paste), TERM_KEY_RESIZE when the
// terminal changed its size (before, or while waiting for, the next key), TERM_KEY_EOF, or
// TERM_BYTE_TIMEOUT when nothing came within timeout_ms (-1 waits for ever, exactly as
// term_read_key does). A sequence begun within the time is still waited for as long as
// any sequence is.
int term_read_input(int timeout_ms, TermMouse* mouse);

// The paste that term_read_input last gave as TERM_KEY_PASTE.
const TermPaste* term_last_paste();

// The next raw byte of standard input (0..255), without decoding: TERM_KEY_EOF at
// end of input (and after), TERM_BYTE_TIMEOUT when none came within timeout_ms
// (-1 waits for ever). It shares its buffer with term_read_key, so the two can be
// mixed. It does not start raw input.
int term_read_byte(int timeout_ms);

// How long a lone Esc waits for the rest of a sequence: the ESCDELAY environment
// variable in milliseconds, else 25.
int term_esc_delay_ms();
