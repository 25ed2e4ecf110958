#pragma once
// A text field: a one-line editor of at most `max` characters (code page 437) shown in
// `width` columns of a window, its text scrolled sideways when the cursor passes an edge.
//
// The keys are those of the toolkit's key reader (the character code, or the key word
// for keys without one): typed characters, Left/Right, Home/End, Backspace, Del,
// Ctrl+Left/Right by word, and Insert switching between inserting and overwriting.
// Control keys and characters the code page lacks (MENU_KEY_UNMAPPED) are refused;
// characters whose codes lie below 32 (glyphs, MENU_KEY_GLYPH) are text; every other key is left to the caller (a form moving between its fields,
// for example).
#include <cstdint>

#include "menu/menu_help.h"
#include "term/paste.h"

constexpr int MENU_FIELD_MAX = 78;

struct MenuField {
  char text[MENU_FIELD_MAX + 1];  // NUL-terminated
  int16_t max;                    // most characters, 1..MENU_FIELD_MAX
  int16_t width;                  // columns shown, at least 1
  int16_t len;
  int16_t cursor;  // 0..len
  int16_t scroll;  // index of the first character shown
  bool overwrite;  // typed characters replace the one under the cursor
  // The text may hold no code below 32 or 7Fh (a file that cannot keep them): a glyph
  // typed or pasted is refused. menu_field_set clears it: glyphs are text.
  bool refuse_glyphs;
};

// What a key did.
enum MenuFieldResult : uint8_t {
  MENU_FIELD_DONE,     // the field acted on it
  MENU_FIELD_REFUSED,  // a key of the field that cannot act now: the caller rings the bell
  MENU_FIELD_PASS,     // not a key of the field
};

// A field holding text (cut to max), the cursor at its end, in insert mode.
void menu_field_set(MenuField* f, const char* text, int16_t max, int16_t width);
// Acts on one key. A glyph (MENU_KEY_GLYPH + code) is typed as its character; a paste
// (MENU_KEY_PASTE) is left to the caller, which gives it to menu_field_paste.
MenuFieldResult menu_field_key(MenuField* f, int16_t key);
// The rows of the field's key table for a help screen (typed characters aside): at
// most max rows into out; their count.
int menu_field_key_help(MenuKeyHelp* out, int max);
// Types a paste's characters at the cursor while the field has room. REFUSED (the caller
// rings once) when anything of it is left out: what did not fit, or what the paste
// itself dropped (a character the code page lacks).
MenuFieldResult menu_field_paste(MenuField* f, const TermPaste* paste);

// Draws the field's visible part at buffer cell (col, row) of window w in attr, blanks
// filling the width.
void menu_field_draw(int16_t w, int16_t col, int16_t row, const MenuField* f, int16_t attr);
// Shows window w's text cursor at the field's cursor, its shape telling the mode: from
// insert_top to bottom (the window's own lines) when inserting, a block when
// overwriting.
void menu_field_place_cursor(int16_t w, int16_t col, int16_t row, const MenuField* f,
                             int16_t insert_top, int16_t bottom);
