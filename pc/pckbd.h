#pragma once
// BIOS keyboard service of the virtual PC (interrupt 16h, function 0), and the
// terminal's mouse beside it.
#include <cstdint>

#include "term/keydecode.h"
#include "term/paste.h"

// Read key: the next PC key word (scan code high, character low; see term/keys.h), or
// -1 at end of input. Shows the screen first (pc_present), since it blocks. Mouse
// reports that come meanwhile are passed over.
// After pc_start keys come from the terminal; after pc_reset from the script below.
int pc_bios_read_key();

// Keyboard and mouse together: the next key word as pc_bios_read_key gives it,
// PC_INPUT_MOUSE with the terminal's mouse report in *mouse (terminal cells, 0-based),
// PC_INPUT_TIMEOUT when timeout_ms passed without either (-1 waits for ever), or -1 at
// end of input. Shows the screen first.
constexpr int PC_INPUT_TIMEOUT = -2;
constexpr int PC_INPUT_MOUSE = -3;
// A character typed that code page 437 lacks (pc_read_input only; pc_bios_read_key
// passes over it, as the BIOS never saw it).
constexpr int PC_INPUT_UNMAPPED = -4;
// A bracketed paste from the terminal (pc_read_input only; pc_bios_read_key passes over
// it, as the BIOS never saw it): its text is pc_paste().
constexpr int PC_INPUT_PASTE = -7;
// The terminal changed its size (pc_read_input only; the display has shown the picture
// anew, or the notice).
constexpr int PC_INPUT_RESIZE = -8;
int pc_read_input(int timeout_ms, TermMouse* mouse);
// The paste that pc_read_input last gave as PC_INPUT_PASTE.
const TermPaste* pc_paste();
// Where the keys, mouse reports and pastes of an unscripted machine come from: pc_start
// sets the terminal's (term_read_input, term_last_paste), in the codes of pc_read_input.
void pc_input_from(int (*source)(int timeout_ms, TermMouse* mouse));
void pc_paste_source(const TermPaste* (*last_paste)());

// Test input script: keys, mouse reports and pauses queued here are read in order; with
// the queue empty a scripted machine reads -1 (end of input). A pause is where a read
// with a time limit runs out (PC_INPUT_TIMEOUT); a read without one passes over it, as
// it passes over mouse reports when it reads keys alone. Up to 1024 entries wait at
// once; more are dropped (result -1 when full, else 0).
int pc_push_key(int key);
int pc_push_keys(const int* keys, int count);
int pc_push_mouse(const TermMouse& mouse);
int pc_push_pause();
// A character that code page 437 lacks, as PC_INPUT_UNMAPPED.
int pc_push_unmapped();
// A paste, as PC_INPUT_PASTE. Up to 16 pastes wait at once.
int pc_push_paste(const TermPaste& paste);
int pc_keys_pending();
// 1 = read from the script (set by pc_reset), 0 = from the terminal (set by pc_start).
void pc_key_scripted(int on);
