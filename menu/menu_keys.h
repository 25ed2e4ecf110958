#pragma once
// The key reader of full-screen programs on the virtual PC: the BIOS keyboard, and the
// terminal's mouse as the menus' mouse events. A program binds a reader that calls it
// into the menu loops (menu_bind).
#include <cstdint>

#include "menu/menu_keycodes.h"

// How often KEY_MOUSE_DOWN repeats while the left button is held and no report comes.
constexpr int MENU_MOUSE_REPEAT_MS = 100;
// A character typed that code page 437 lacks comes as MENU_KEY_UNMAPPED after
// menu_keys_report_unmapped(1); otherwise it is passed over.
void menu_keys_report_unmapped(int on);

// Waits for a key with the BIOS keyboard service: its character code when that is not
// 0, else the whole key word (scan code in the high byte). At the end of keyboard input
// (a hung-up terminal, a closed pipe) it answers Esc from then on and marks the input
// gone, so that every menu unwinds.
//
// The terminal's mouse comes the same way, as the menus' mouse events: the left button
// pressed, or moved while held, is KEY_MOUSE_DOWN at (menu_mouse_col, menu_mouse_row),
// its release KEY_MOUSE_UP there; the right button is Esc; the wheel is Up and Down.
// While the left button is held and no report comes, KEY_MOUSE_DOWN repeats every
// MENU_MOUSE_REPEAT_MS at the last place, so that holding it beside a list scrolls the
// list. Reports outside the screen's picture are passed over (a release there still ends
// the hold), and so are other buttons and moves.
//
// timeout_ms -1 waits for ever (with no button held); otherwise MENU_KEY_TIMEOUT comes
// when that long passed with nothing to return.
int16_t menu_read_key(int timeout_ms);
// 1 once the keyboard input has ended.
int menu_input_gone();
// For tests: the keyboard is there again, and no mouse button held.
void menu_input_reset();
