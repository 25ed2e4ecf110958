#pragma once
// The key reader of full-screen programs on the virtual PC: the BIOS keyboard, and the
// terminal's mouse as the menus' mouse events. A program binds a reader that calls it
// into the menu loops (menu_bind).
#include <cstdint>

#include "menu/menu_keycodes.h"
#include "term/paste.h"

// How often KEY_MOUSE_DOWN repeats while the left button is held and no report comes.
constexpr int MENU_MOUSE_REPEAT_MS = 100;
// A character typed that code page 437 lacks comes as MENU_KEY_UNMAPPED after
// menu_keys_report_unmapped(1); otherwise it is passed over.
void menu_keys_report_unmapped(int on);
// A program that lays its screens out for the terminal's size asks for MENU_KEY_RESIZE
// when the size changes; otherwise a resize only shows the picture anew.
void menu_keys_report_resize(int on);

// The paste that the last MENU_KEY_PASTE brought.
const TermPaste* menu_paste();

// The code page 437 character that an event types (a character 20h-FFh but 7Fh, or a
// glyph's code), or -1 for a key that types none.
int menu_key_text(int16_t event);
// Events that only text can take (glyphs and pastes): a menu rings and goes on.
bool menu_key_is_text_only(int16_t event);

// The refusal signal of the menus and fields (a key that cannot act, a character
// refused, nothing matched): one BEL on the terminal at once, and no wait, so that the
// next key is read at once. (A window's BEL character still sounds for two ticks.)
void menu_bell();

// Waits for a key with the BIOS keyboard service: its character code when that is not
// 0, else the whole key word (scan code in the high byte). A character typed whose code
// lies below 32 or is 7Fh comes as MENU_KEY_GLYPH + its code, so that it never acts as
// the key of that code; a bracketed paste as MENU_KEY_PASTE. At the end of keyboard input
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
