#pragma once
// The installation program's key reader, bound into the menu loops, and its hooks.
#include <cstdint>

// The codes inst_get_key returns for the keys the screens use.
constexpr int16_t INST_KEY_ENTER = 13;
constexpr int16_t INST_KEY_ESC = 27;
constexpr int16_t INST_KEY_UP = 0x4800;
constexpr int16_t INST_KEY_DOWN = 0x5000;
constexpr int16_t INST_KEY_LEFT = 0x4B00;
constexpr int16_t INST_KEY_RIGHT = 0x4D00;
constexpr int16_t INST_KEY_F10 = 0x4400;

// How often KEY_MOUSE_DOWN repeats while the left button is held and no report comes.
constexpr int INST_MOUSE_REPEAT_MS = 100;

// Waits for a key with the BIOS keyboard service: its character code when that is not
// 0, else the whole key word (scan code in the high byte). At the end of keyboard input
// (a hung-up terminal, a closed pipe) it answers Esc from then on and marks the input
// gone, so that every menu unwinds and the screens end as after "Abort".
//
// The terminal's mouse comes the same way, as the menus' mouse events: the left button
// pressed, or moved while held, is KEY_MOUSE_DOWN at (menu_mouse_col, menu_mouse_row),
// its release KEY_MOUSE_UP there; the right button is Esc; the wheel is Up and Down.
// While the left button is held and no report comes, KEY_MOUSE_DOWN repeats every
// INST_MOUSE_REPEAT_MS at the last place, so that holding it beside a list scrolls the
// list. Reports outside the screen's picture are passed over (a release there still ends
// the hold), and so are other buttons and moves. With no button held the wait for a key
// has no time limit.
int16_t inst_get_key();
// The key reader of the main menu: inst_get_key, with F10, q and Q answered as Esc, so
// that each of them leaves the main menu's selection as Esc does (to the End menu).
int16_t inst_get_main_menu_key();

// 1 once the keyboard input has ended.
int inst_input_gone();
// For tests: the keyboard is there again, and no mouse button held.
void inst_input_reset();

// The position hooks of the menu loops; this program does nothing with them.
void inst_scroll_hook1(int16_t menu, int16_t percent);
void inst_scroll_hook2(int16_t menu, int16_t percent);
