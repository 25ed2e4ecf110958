#pragma once
// PC key words of the US keyboard, with the Shift, Ctrl and Alt forms the PC BIOS gives.
// Used by the key decoder.
#include <cstdint>

// Keys without a character code.
enum TermSpecialKey {
  TERM_SK_UP, TERM_SK_DOWN, TERM_SK_LEFT, TERM_SK_RIGHT, TERM_SK_HOME, TERM_SK_END,
  TERM_SK_PGUP, TERM_SK_PGDN, TERM_SK_INS, TERM_SK_DEL, TERM_SK_CENTER,
  TERM_SK_F1, TERM_SK_F2, TERM_SK_F3, TERM_SK_F4, TERM_SK_F5, TERM_SK_F6,
  TERM_SK_F7, TERM_SK_F8, TERM_SK_F9, TERM_SK_F10, TERM_SK_F11, TERM_SK_F12,
  TERM_SK_COUNT
};

// Modifier bits, as terminals encode them in a parameter (value - 1).
constexpr int TERM_MOD_SHIFT = 1;
constexpr int TERM_MOD_ALT = 2;
constexpr int TERM_MOD_CTRL = 4;

// The key word of a special key with modifiers. The PC has no Shift form of the
// cursor keys: Shift alone gives the plain key. With several modifiers, Alt wins over
// Ctrl, and Ctrl over Shift, as in the BIOS.
int term_special_word(TermSpecialKey key, int mods);

// The key word of an ASCII character (0..127) typed with modifiers, or -1 when the PC
// has no such key. Control characters are the keys that send them: CR Enter, HT Tab,
// BS and DEL Backspace, ESC Esc, 01h-1Ah Ctrl+letter. lf_is_enter makes LF Enter
// (else it is Ctrl+Enter, 1C0Ah).
int term_ascii_word(uint8_t c, int mods, bool lf_is_enter);
