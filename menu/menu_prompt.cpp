// A label and a text field on one row, until Enter or Esc.
#include "menu/menu_prompt.h"

#include <cstring>

#include "menu/menu.h"
#include "menu/menu_keycodes.h"
#include "menu/menu_keys.h"
#include "screen/win.h"
#include "screen/wintable.h"

namespace {

// Prints the label from column 0 and puts the field right after it, then gives each key to the
// field until Enter or Esc ends the loop. The text and the cursor are drawn together here, so both
// follow every edit. Edits go straight into the caller's MenuField, so Esc does not undo them.
void draw(int16_t w, int16_t row, int16_t col, const MenuField* f, int16_t attr,
          int16_t insert_top, int16_t bottom) {
  menu_field_draw(w, col, row, f, attr);
  menu_field_place_cursor(w, col, row, f, insert_top, bottom);
}

}  // namespace

int menu_prompt(int16_t w, int16_t row, const char* label, MenuField* field, int16_t attr) {
  int16_t width = 0, height = 0;
  win_get_size(w, &width, &height);
  int16_t col = static_cast<int16_t>(std::strlen(label));
  win_fill_at(w, 0, row, ' ', attr, width);
  win_put_text_at(w, 0, row, label, attr, col);
  // The cursor's lines while inserting: the window's own, read once.
  int16_t top = -1, bottom = -1;
  win_cursor(w, 2, &top, &bottom);
  top = static_cast<int16_t>(top & ~0x20);
  draw(w, row, col, field, attr, top, bottom);
  int result = -1;
  while (result < 0) {
    int16_t key = menu_get_key();
    // A paste the field takes matches no branch: the last test excludes MENU_KEY_PASTE, so it is
    // not handled again as a field key.
    if (key == MENU_KEY_ENTER) result = 1;
    else if (key == MENU_KEY_ESC) result = 0;
    else if (key == MENU_KEY_PASTE && menu_field_paste(field, menu_paste()) == MENU_FIELD_REFUSED)
      menu_bell();
    else if (key != MENU_KEY_PASTE && menu_field_key(field, key) == MENU_FIELD_REFUSED)
      menu_bell();
    draw(w, row, col, field, attr, top, bottom);
  }
  win_cursor(w, 0);
  return result;
}
