// The menu table and the creation, showing and hiding of menus.
#include "menu/menu.h"

#include <new>

#include "screen/win.h"
#include "screen/wintable.h"

// One record per window slot, indexed by the window number, which is also the menu's number. Null
// until menu_init has run.
Menu** menu_table = nullptr;

int16_t menu_init() {
  int16_t started = win_init();
  // Both 0 and -1 let the setup go on; any other result goes back to the caller before the table
  // is allocated.
  if (started != 0 && started != -1) return started;
  if (menu_table == nullptr) {
    // The empty parentheses set every slot to null, so the loop below can tell which records are
    // missing.
    menu_table = new (std::nothrow) Menu*[WIN_MAX]();
    if (menu_table == nullptr) return 1;
  }
  // A table kept from an earlier call keeps its records; only missing ones are added.
  for (int slot = 0; slot < WIN_MAX; ++slot) {
    if (menu_table[slot] == nullptr) menu_table[slot] = new (std::nothrow) Menu();
    if (menu_table[slot] == nullptr) return 1;
  }
  return 0;
}

int16_t menu_term() {
  if (menu_table == nullptr) return -1;
  // Deleting a null slot does nothing, so a table left half filled by a failed menu_init is freed
  // correctly too. The windows themselves are not deleted here.
  for (int slot = 0; slot < WIN_MAX; ++slot) delete menu_table[slot];
  delete[] menu_table;
  menu_table = nullptr;
  return 0;
}

// Returns the new window's number, or 0 on failure. The slot's record is overwritten whole, so
// menu_set_list_options must be called after this, not before.
int16_t menu_create(int16_t kind, int16_t col, int16_t row, int16_t width, int16_t height,
                    int16_t normal_attr, int16_t border_attr, int16_t bar_attr,
                    const char* frame) {
  if (width <= 2) return 0;
  if (menu_table == nullptr) return 0;
  int16_t menu = win_create_virtual(col, row, width, height, normal_attr, border_attr, width,
                                    height);
  if (menu == 0) return 0;
  win_set_frame(menu, frame != nullptr ? frame : DEFAULT_FRAME);
  win_cursor(menu, 0, nullptr, nullptr);
  *menu_table[menu] = Menu{kind, normal_attr, bar_attr, width, height, 0, 0, 0, nullptr};
  return menu;
}

// Returns kind even when the number is out of range and nothing was stored.
int16_t menu_set_kind(int16_t menu, int16_t kind) {
  if (menu < 0 || menu >= WIN_MAX || menu_table == nullptr) return kind;
  menu_table[menu]->kind = kind;
  return kind;
}

void menu_set_list_options(int16_t menu, int16_t pass_other, const uint8_t* item_attrs) {
  if (menu < 0 || menu >= WIN_MAX || menu_table == nullptr) return;
  menu_table[menu]->pass_other = pass_other;
  // Only the pointer is kept, so the array must outlive its use by the menu.
  menu_table[menu]->item_attrs = item_attrs;
}

// The record stays in the table until menu_create reuses the slot or menu_term frees it.
void menu_destroy(int16_t menu) { win_delete(menu); }

void menu_clear(int16_t menu) { win_clear(menu); }

const char* menu_set_title(int16_t menu, const char* text) {
  return win_set_title(menu, text);
}

const char* menu_set_footer(int16_t menu, const char* text) {
  return win_set_footer(menu, text);
}

const char* menu_set_frame(int16_t menu, const char* frame) {
  return win_set_frame(menu, frame);
}

void menu_show(int16_t menu) {
  // The option is 0 only while this menu is shown; the caller's value is put back afterwards.
  int16_t saved = win_option(WIN_OPT_SHOW, 0);
  win_show(menu);
  win_option(WIN_OPT_SHOW, saved);
}

void menu_hide(int16_t menu) {
  int16_t saved = win_option(WIN_OPT_HIDE, 0);
  win_hide(menu);
  win_option(WIN_OPT_HIDE, saved);
}
