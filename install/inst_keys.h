#pragma once
// The installation program's key reader, bound into the menu loops, and its hooks.
#include <cstdint>

// The codes inst_get_key returns for the keys the screens use.
#include "menu/menu_keycodes.h"

// The toolkit's key reader (menu/menu_keys.h), waiting for ever: the BIOS keyboard and
// the terminal's mouse as the menus' mouse events. At the end of keyboard input it
// answers Esc from then on, so that every menu unwinds and the screens end as after
// "Abort".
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
