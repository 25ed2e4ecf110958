// The editor's key reader: the toolkit's keyboard and mouse, with the double click on
// an entry, clicks on the scroll bar, the pause that ends a type-ahead, and Ctrl-C.
#include "menu/menu_keys.h"
#include "phoneedit/edit_internal.h"
#include "screen/win.h"

namespace {

// A pause this long ends a type-ahead, and parts two clicks that would be a double
// click.
constexpr int PAUSE_MS = 600;

bool in_list = false;
int16_t click_row = -1;  // screen row of the last click's release in the list, or -1

bool on_scroll_bar() {
  return menu_mouse_col == EDIT_SCROLL_COL && menu_mouse_row >= EDIT_LIST_TOP &&
         menu_mouse_row < EDIT_LIST_TOP + edit_state.layout.list_rows;
}

// The list's share of a press on the scroll bar: its top row 0 %, its bottom 100 %.
int16_t scroll_to_press() {
  int p = (menu_mouse_row - EDIT_LIST_TOP) * 100 / (edit_state.layout.list_rows - 1);
  return static_cast<int16_t>(static_cast<uint16_t>(KEY_SCROLL_TO) | static_cast<uint16_t>(p));
}

// A release in the list: the second click on one row within the pause is a double
// click, passed on; a first click only moved the bar.
bool double_click() {
  bool second = click_row == menu_mouse_row;
  click_row = second ? -1 : menu_mouse_row;
  return second;
}

}  // namespace

void edit_keys_in_list(bool on) {
  in_list = on;
  click_row = -1;
}

int16_t edit_get_key() {
  // The notes of the load come over the list once it stands on the screen, before its
  // first key.
  if (in_list && edit_state.notes_pending) {
    edit_state.notes_pending = false;
    in_list = false;
    edit_show_notes();
    in_list = true;
  }
  for (;;) {
    bool waiting = edit_state.list.typeahead_len > 0 || click_row >= 0;
    int16_t key = menu_read_key(waiting ? PAUSE_MS : -1);
    if (key == MENU_KEY_TIMEOUT) {
      edit_state.list.typeahead_len = 0;
      click_row = -1;
      continue;
    }
    // A new size ends the list's selection, which lays the list out anew; a form or a
    // question keeps its place, and the list follows once it is back.
    if (key == MENU_KEY_RESIZE && !in_list) continue;
    edit_state.interrupted = key == MENU_KEY_CTRL_C;
    if (edit_state.interrupted) key = MENU_KEY_ESC;
    if (!in_list) return key;
    if (key == KEY_MOUSE_DOWN && on_scroll_bar()) return scroll_to_press();
    if (key == KEY_MOUSE_UP) {
      if (on_scroll_bar() || !double_click()) continue;
      return key;
    }
    if (key != KEY_MOUSE_DOWN) click_row = -1;
    return key;
  }
}

void edit_draw_scroll_bar(int16_t percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  int rows = edit_state.layout.list_rows;
  int thumb = percent * (rows - 1) / 100;
  for (int16_t r = 0; r < rows; ++r) {
    win_put_cell(edit_state.windows.scroll, 0, r, r == thumb ? 0xDB : 0xB1, EDIT_PLAIN);
  }
}

void edit_scroll_hook(int16_t menu, int16_t percent) {
  if (menu == edit_state.menus.list) edit_draw_scroll_bar(percent);
}
