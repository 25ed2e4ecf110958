// Starting a selection: the layout of an item list in a menu, the start item, the
// drawing of one item cell, and the pop-up selection.
#include <cstring>

#include "menu/menu.h"
#include "menu/menu_run.h"
#include "screen/win.h"
#include "screen/wintable.h"

int16_t menu_status = 0;
int16_t menu_event = 0;
int16_t menu_mouse_col = -1;
int16_t menu_mouse_row = -1;
MenuLayout menu_layout = {};

namespace {

// Room for one formatted cell: a blank, the text field and a blank, for the widest
// interior a screen can have.
constexpr int CELL_BUF_SIZE = 256;

void lay_out(const Menu& rec, const MenuItem* items) {
  int count = 0;
  int longest = 0;
  for (; items[count].text != nullptr; ++count) {
    int len = static_cast<int>(std::strlen(items[count].text));
    if (len > longest) longest = len;
  }
  int n = longest < rec.width - 2 ? longest : rec.width - 2;
  if (n > CELL_BUF_SIZE - 2) n = CELL_BUF_SIZE - 2;
  menu_layout.count = static_cast<int16_t>(count);
  menu_layout.text_width = static_cast<int16_t>(n);
  menu_layout.cell_width = static_cast<int16_t>(n + 2);
  menu_layout.rows = rec.height;
  menu_layout.cols = rec.kind == MENU_VERTICAL ? 1 : static_cast<int16_t>(rec.width / (n + 2));
}

// The item the bar starts on: start itself when it names a selectable item, else the
// first selectable item of the list; -1 when there is none.
int first_start(const MenuItem* items, int count, int start) {
  if (start >= 0 && start < count && items[start].value != 0) return start;
  for (int i = 0; i < count; ++i) {
    if (items[i].value != 0) return i;
  }
  return -1;
}

}  // namespace

int16_t menu_select(int16_t menu, const MenuItem* items, int16_t start) {
  return menu_select_view(menu, items, start, -1);
}

int16_t menu_select_view(int16_t menu, const MenuItem* items, int16_t start, int16_t top) {
  if (menu < 0 || menu >= WIN_MAX || menu_table == nullptr || items == nullptr) return 0;
  const Menu& rec = *menu_table[menu];
  if (rec.width <= 2) return 0;  // not a menu: menu_create refuses such widths
  lay_out(rec, items);
  menu_layout.view_top = top;
  if (start == -1) start = rec.last;
  int begin = first_start(items, menu_layout.count, start);
  if (begin < 0) {
    menu_status = MENU_EMPTY;
    return 0;
  }
  int16_t saved = win_option(WIN_OPT_SCROLL, 1);
  const MenuLoop& loop =
      (rec.kind == MENU_BAR && menu_layout.rows > 1) ? menu_grid_loop : menu_list_loop;
  int16_t result = menu_run_select(menu, items, static_cast<int16_t>(begin), loop);
  win_option(WIN_OPT_SCROLL, saved);
  return result;
}

int16_t menu_popup(int16_t menu, const MenuItem* items, int16_t start) {
  menu_show(menu);
  int16_t result = menu_select(menu, items, start);
  menu_hide(menu);
  return result;
}

void menu_draw_item(int16_t menu, int16_t column, int16_t row, int16_t attr, const char* text) {
  const int n = menu_layout.text_width;
  const int w = menu_layout.cell_width;
  const int x = column * w;
  win_goto(menu, static_cast<int16_t>(x + 1), row);
  // " text " with the text left-justified in n columns; a longer text keeps its
  // first n + 1 characters, as many as the cell has room for after the blank.
  char cell[CELL_BUF_SIZE];
  if (text == nullptr) text = "";
  cell[0] = ' ';
  int i = 0;
  for (; i < n + 1 && text[i] != '\0'; ++i) cell[1 + i] = text[i];
  for (; i < n + 1; ++i) cell[1 + i] = ' ';
  win_put_text_at(menu, static_cast<int16_t>(x), row, cell, attr, static_cast<int16_t>(w));
}
