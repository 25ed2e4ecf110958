// The line editor of a text field: a table of keys and the action each one takes.
#include "menu/menu_field.h"

#include <cstring>

#include "menu/menu.h"
#include "menu/menu_keys.h"
#include "screen/win.h"

namespace {

bool is_blank(char c) { return c == ' '; }

MenuFieldResult left(MenuField* f) {
  if (f->cursor == 0) return MENU_FIELD_REFUSED;
  --f->cursor;
  return MENU_FIELD_DONE;
}

MenuFieldResult right(MenuField* f) {
  if (f->cursor == f->len) return MENU_FIELD_REFUSED;
  ++f->cursor;
  return MENU_FIELD_DONE;
}

MenuFieldResult home(MenuField* f) {
  f->cursor = 0;
  return MENU_FIELD_DONE;
}

MenuFieldResult end(MenuField* f) {
  f->cursor = f->len;
  return MENU_FIELD_DONE;
}

// Removes the character at index i.
void remove_at(MenuField* f, int i) {
  std::memmove(f->text + i, f->text + i + 1, static_cast<size_t>(f->len - i));
  --f->len;
}

MenuFieldResult backspace(MenuField* f) {
  if (f->cursor == 0) return MENU_FIELD_REFUSED;
  remove_at(f, --f->cursor);
  return MENU_FIELD_DONE;
}

MenuFieldResult del(MenuField* f) {
  if (f->cursor == f->len) return MENU_FIELD_REFUSED;
  remove_at(f, f->cursor);
  return MENU_FIELD_DONE;
}

// To the start of the word before the cursor: over blanks, then over the word.
MenuFieldResult word_left(MenuField* f) {
  if (f->cursor == 0) return MENU_FIELD_REFUSED;
  int i = f->cursor;
  while (i > 0 && is_blank(f->text[i - 1])) --i;
  while (i > 0 && !is_blank(f->text[i - 1])) --i;
  f->cursor = static_cast<int16_t>(i);
  return MENU_FIELD_DONE;
}

// To the start of the next word: over the rest of this word, then over blanks.
MenuFieldResult word_right(MenuField* f) {
  if (f->cursor == f->len) return MENU_FIELD_REFUSED;
  int i = f->cursor;
  while (i < f->len && !is_blank(f->text[i])) ++i;
  while (i < f->len && is_blank(f->text[i])) ++i;
  f->cursor = static_cast<int16_t>(i);
  return MENU_FIELD_DONE;
}

MenuFieldResult toggle_mode(MenuField* f) {
  f->overwrite = !f->overwrite;
  return MENU_FIELD_DONE;
}

struct FieldKey {
  int16_t key;
  MenuFieldResult (*act)(MenuField*);
  MenuKeyHelp help;  // its row on a help screen (none: the row before names it too)
};

const FieldKey KEYS[] = {
    {MENU_KEY_LEFT, left, {"\x1B \x1A", "the cursor a character"}},
    {MENU_KEY_RIGHT, right, {}},
    {MENU_KEY_HOME, home, {"Home, End", "the cursor to the start, to the end"}},
    {MENU_KEY_END, end, {}},
    {MENU_KEY_BACKSPACE, backspace, {"Backspace", "delete the character before the cursor"}},
    {MENU_KEY_DEL, del, {"Del", "delete the character at the cursor"}},
    {MENU_KEY_CTRL_LEFT, word_left, {"Ctrl+\x1B Ctrl+\x1A", "the cursor a word"}},
    {MENU_KEY_CTRL_RIGHT, word_right, {}},
    {MENU_KEY_INS, toggle_mode, {"Ins", "insert or overwrite (the cursor a block)"}},
};

MenuFieldResult type(MenuField* f, char c) {
  if (f->overwrite && f->cursor < f->len) {
    f->text[f->cursor++] = c;
    return MENU_FIELD_DONE;
  }
  if (f->len >= f->max) return MENU_FIELD_REFUSED;
  std::memmove(f->text + f->cursor + 1, f->text + f->cursor,
               static_cast<size_t>(f->len - f->cursor + 1));
  f->text[f->cursor++] = c;
  ++f->len;
  return MENU_FIELD_DONE;
}

// Keeps the cursor's column inside the field: the text scrolls when it passes an edge.
void follow_cursor(MenuField* f) {
  if (f->cursor < f->scroll) f->scroll = f->cursor;
  if (f->cursor - f->scroll >= f->width) f->scroll = static_cast<int16_t>(f->cursor - f->width + 1);
}

MenuFieldResult typed(MenuField* f, char c) {
  MenuFieldResult r = type(f, c);
  follow_cursor(f);
  return r;
}

// Keys that leave the field to its caller: Tab, Enter, Esc; the key words of keys
// without a character that the table does not name.
bool passes(int16_t key) {
  if (key == MENU_KEY_TAB || key == MENU_KEY_ENTER || key == MENU_KEY_ESC) return true;
  return (key & 0xFF) == 0 || key < 0;
}

}  // namespace

void menu_field_set(MenuField* f, const char* text, int16_t max, int16_t width) {
  if (max < 1) max = 1;
  if (max > MENU_FIELD_MAX) max = MENU_FIELD_MAX;
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(max)) n = static_cast<size_t>(max);
  std::memcpy(f->text, text, n);
  f->text[n] = '\0';
  f->max = max;
  f->width = width < 1 ? 1 : width;
  f->len = static_cast<int16_t>(n);
  f->cursor = f->len;
  f->scroll = 0;
  f->overwrite = false;
  f->refuse_glyphs = false;
  follow_cursor(f);
}

MenuFieldResult menu_field_key(MenuField* f, int16_t key) {
  // A character the code page lacks cannot be stored.
  if (key == MENU_KEY_UNMAPPED) return MENU_FIELD_REFUSED;
  if (key == MENU_KEY_PASTE) return MENU_FIELD_PASS;
  int glyph = menu_key_is_text_only(key) ? menu_key_text(key) : -1;
  if (glyph > 0) return f->refuse_glyphs ? MENU_FIELD_REFUSED : typed(f, static_cast<char>(glyph));
  for (const FieldKey& k : KEYS) {
    if (k.key == key) {
      MenuFieldResult r = k.act(f);
      follow_cursor(f);
      return r;
    }
  }
  if (passes(key)) return MENU_FIELD_PASS;
  int c = key & 0xFF;
  // Control keys and DEL have no place in a field's text (their symbols come as glyphs).
  if (c < 32 || c == 127) return MENU_FIELD_REFUSED;
  return typed(f, static_cast<char>(c));
}

namespace {

bool is_glyph_code(uint8_t c) { return c < 32 || c == 127; }

}  // namespace

MenuFieldResult menu_field_paste(MenuField* f, const TermPaste* paste) {
  bool refused = paste->dropped;
  for (int i = 0; i < paste->len; ++i) {
    if (f->refuse_glyphs && is_glyph_code(paste->text[i])) {
      refused = true;
      continue;
    }
    if (type(f, static_cast<char>(paste->text[i])) != MENU_FIELD_DONE) {
      refused = true;
      break;
    }
  }
  follow_cursor(f);
  return refused ? MENU_FIELD_REFUSED : MENU_FIELD_DONE;
}

void menu_field_draw(int16_t w, int16_t col, int16_t row, const MenuField* f, int16_t attr) {
  char shown[MENU_FIELD_MAX + 1];
  int n = f->len - f->scroll;
  if (n > f->width) n = f->width;
  if (n < 0) n = 0;
  std::memset(shown, ' ', static_cast<size_t>(f->width));
  std::memcpy(shown, f->text + f->scroll, static_cast<size_t>(n));
  win_put_text_at(w, col, row, shown, attr, f->width);
}

void menu_field_place_cursor(int16_t w, int16_t col, int16_t row, const MenuField* f,
                             int16_t insert_top, int16_t bottom) {
  int16_t top = f->overwrite ? 0 : insert_top;
  win_cursor(w, 1, &top, &bottom);
  win_cursor(w, 3);
  win_goto(w, static_cast<int16_t>(col + f->cursor - f->scroll), row);
}

int menu_field_key_help(MenuKeyHelp* out, int max) {
  int n = 0;
  for (const FieldKey& k : KEYS) {
    if (k.help.key != nullptr && n < max) out[n++] = k.help;
  }
  return n;
}
