#pragma once
// The codes of the events a full-screen program reads: every key the menus, the form,
// the line editor, the installation screens and the phone directory editor act on, and
// the toolkit's own events. Written here once; everything that compares a key uses
// these names.
//
// Why here, in menu/: the BIOS keyboard (pc/pckbd.h) gives whole key words, scan code
// in the high byte and character code in the low one. The menu toolkit's key reader
// (menu/menu_keys.h) turns a key word into an event: its character code when it has
// one (Enter is 13, not 1C0Dh), else the whole word (Up is 4800h), and it adds the
// mouse and the time limit. These codes exist from that reader up, so menu/ is the
// lowest layer they belong to; install/ and phoneedit/ stand on it.
#include <cstdint>

// Keys with a character code: the character.
constexpr int16_t MENU_KEY_BACKSPACE = 8;
constexpr int16_t MENU_KEY_TAB = 9;
constexpr int16_t MENU_KEY_ENTER = 13;
constexpr int16_t MENU_KEY_ESC = 27;
constexpr int16_t MENU_KEY_SPACE = ' ';
// Ctrl with a letter: the letter's place in the alphabet.
constexpr int16_t MENU_KEY_CTRL_C = 3;
constexpr int16_t MENU_KEY_CTRL_F = 6;
constexpr int16_t MENU_KEY_CTRL_U = 21;

// Keys without one: the BIOS key word.
constexpr int16_t MENU_KEY_SHIFT_TAB = 0x0F00;
constexpr int16_t MENU_KEY_F1 = 0x3B00;
constexpr int16_t MENU_KEY_F2 = 0x3C00;
constexpr int16_t MENU_KEY_F3 = 0x3D00;
constexpr int16_t MENU_KEY_F4 = 0x3E00;
constexpr int16_t MENU_KEY_F5 = 0x3F00;
constexpr int16_t MENU_KEY_F10 = 0x4400;
constexpr int16_t MENU_KEY_HOME = 0x4700;
constexpr int16_t MENU_KEY_UP = 0x4800;
constexpr int16_t MENU_KEY_PGUP = 0x4900;
constexpr int16_t MENU_KEY_LEFT = 0x4B00;
constexpr int16_t MENU_KEY_RIGHT = 0x4D00;
constexpr int16_t MENU_KEY_END = 0x4F00;
constexpr int16_t MENU_KEY_DOWN = 0x5000;
constexpr int16_t MENU_KEY_PGDN = 0x5100;
constexpr int16_t MENU_KEY_INS = 0x5200;
constexpr int16_t MENU_KEY_DEL = 0x5300;
constexpr int16_t MENU_KEY_CTRL_LEFT = 0x7300;
constexpr int16_t MENU_KEY_CTRL_RIGHT = 0x7400;
constexpr int16_t MENU_KEY_CTRL_UP = static_cast<int16_t>(0x8D00);
constexpr int16_t MENU_KEY_CTRL_DOWN = static_cast<int16_t>(0x9100);
constexpr int16_t MENU_KEY_CTRL_INS = static_cast<int16_t>(0x9200);

// The toolkit's own events, above every key word a key reader passes on.
constexpr int16_t KEY_SCROLL_TO = static_cast<int16_t>(0xF000);   // + percent in the low byte
constexpr int16_t KEY_MOUSE_DOWN = static_cast<int16_t>(0xFFF0);  // at menu_mouse_col/row
constexpr int16_t KEY_MOUSE_UP = static_cast<int16_t>(0xFFF1);
constexpr int16_t KEY_MENU_QUERY = static_cast<int16_t>(0xFFF2);  // current index -> menu_status
// menu_read_key with a time limit: the limit ran out with no key.
constexpr int16_t MENU_KEY_TIMEOUT = static_cast<int16_t>(0xFFF3);
// A character typed that code page 437 lacks (only after menu_keys_report_unmapped(1);
// otherwise it is passed over).
constexpr int16_t MENU_KEY_UNMAPPED = static_cast<int16_t>(0xFFF4);
// A character typed whose code page 437 code lies below 32 or is 7Fh (U+263A for 01h ...
// U+2190 for 1Bh ... U+2302 for 7Fh): MENU_KEY_GLYPH + its code. It is text, never the
// key of that control code (1Bh is not Esc, 0Dh not Enter). A menu refuses it.
constexpr int16_t MENU_KEY_GLYPH = static_cast<int16_t>(0xF100);
// The terminal changed its size (only after menu_keys_report_resize(1)).
constexpr int16_t MENU_KEY_RESIZE = static_cast<int16_t>(0xFFF6);
// A bracketed paste, its text in menu_paste() (menu/menu_keys.h). A menu refuses it.
constexpr int16_t MENU_KEY_PASTE = static_cast<int16_t>(0xFFF5);
