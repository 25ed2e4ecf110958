// The editor's state; its windows and menus, the status line and the questions.
#include <cstdio>
#include <cstring>

#include "menu/menu_ask.h"
#include "menu/menu_fit.h"
#include "menu/menu_keys.h"
#include "menu/menu_pager.h"
#include "menu/menu_sight.h"
#include "menu/menu_values.h"
#include "phoneedit/edit_internal.h"
#include "screen/win.h"

EditState edit_state = {"", {}, {}, {}, {25, 21}, false, false};

const MenuItem edit_prefix_items[] = {
    {0, "Prefix 1", 1}, {0, "Prefix 2", 2}, {0, "Prefix 3", 3}, {0, "Prefix 4", 4}, {0, nullptr, 0},
};

namespace {

EditWindows& windows = edit_state.windows;
EditMenus& menus = edit_state.menus;

char list_title[48];

// The directory's name as the user gave it; a name too long for the frame keeps its
// end (the file's own name), its start given up behind a marker.
void make_title() {
  constexpr size_t MOST = 40;
  size_t n = std::strlen(edit_state.path);
  if (n <= MOST) {
    std::snprintf(list_title, sizeof list_title, " %s ", edit_state.path);
    return;
  }
  // A left-pointing double angle, as a name cut at its end has a right-pointing one.
  std::snprintf(list_title, sizeof list_title, " \xAE%s ", edit_state.path + n - (MOST - 1));
}

// As many rows as the screen has and the terminal shows: 24 rows give 20 entries.
EditLayout layout_now() {
  EditLayout layout;
  layout.screen_rows = menu_rows_in_sight();
  layout.list_rows = static_cast<int16_t>(layout.screen_rows - 4);
  return layout;
}

void create_list() {
  windows.list = win_create(0, 0, 78, static_cast<int16_t>(edit_state.layout.list_rows + 1),
                            EDIT_PLAIN, EDIT_PLAIN);
  make_title();
  win_set_title(windows.list, list_title);
  win_clear(windows.list);
  char heads[80];
  edit_format_heads(heads, sizeof heads);
  win_put_text_at(windows.list, 1, 0, heads, EDIT_PLAIN,
                  static_cast<int16_t>(std::strlen(heads)));
  win_cursor(windows.list, 0);
  // The list runs over the window's interior below the heads; the scroll bar stands on
  // the frame's right edge beside it.
  const EditLayout& layout = edit_state.layout;
  menus.list = menu_create(MENU_SCROLLING, 1, EDIT_LIST_TOP, 77, layout.list_rows, EDIT_PLAIN,
                           EDIT_PLAIN, EDIT_BAR, "");
  windows.scroll = win_create(EDIT_SCROLL_COL, EDIT_LIST_TOP, 1, layout.list_rows, EDIT_PLAIN, 0);
  win_cursor(windows.scroll, 0);
  windows.status =
      win_create(0, static_cast<int16_t>(layout.screen_rows - 1), 80, 1, EDIT_BAR, 0);
  win_cursor(windows.status, 0);
}

void create_form() {
  windows.form = win_create(12, 3, 54, 15, EDIT_PLAIN, EDIT_PLAIN);
  menus.port = menu_create_values(menu_port_items, 0, 0);
  menus.baud = menu_create_values(menu_baud_items, 0, 0);
  menus.parity = menu_create_values(menu_parity_items, 0, 0);
  menus.data = menu_create_values(menu_data_items, 0, 0);
  menus.stop = menu_create_values(menu_stop_items, 0, 0);
  menus.prefix = menu_create_values(edit_prefix_items, 0, 0);
  menus.protocol = menu_create_values(menu_protocol_items, 0, 0);
}

void create_questions() {
  menus.ask = menu_ask_create(EDIT_PLAIN, EDIT_BAR);
  windows.pager = menu_pager_create(EDIT_PLAIN);
}

void show_list() {
  win_show(windows.list);
  win_show(windows.scroll);
  win_show(windows.status);
  menu_show(menus.list);
  edit_say(nullptr);
}

}  // namespace

void edit_create_windows() {
  menu_init();
  edit_state.layout = layout_now();
  create_list();
  create_form();
  create_questions();
  show_list();
}

bool edit_fit_layout() {
  EditLayout now = layout_now();
  if (now.screen_rows == edit_state.layout.screen_rows) return false;
  win_delete(windows.status);
  win_delete(windows.scroll);
  menu_destroy(menus.list);
  win_delete(windows.list);
  edit_state.layout = now;
  create_list();
  show_list();
  return true;
}

void edit_say(const char* message) {
  // A message longer than the line is shortened at a word, a question's answer kept.
  char fitted[81], line[81];
  menu_fit_line(fitted, sizeof fitted, message != nullptr ? message : edit_list_help(), 80);
  std::snprintf(line, sizeof line, "%-80s", fitted);
  win_put_text_at(windows.status, 0, 0, line, EDIT_BAR, 80);
}

void edit_bell() { menu_bell(); }

int16_t edit_ask(const MenuItem* answers, const char* title, int16_t start) {
  return menu_ask(menus.ask, answers, title, start);
}

bool edit_ask_yes(const char* title) {
  static const MenuItem YES_NO[] = {{'Y', "Yes", 1}, {'N', "No", 2}, {0, nullptr, 0}};
  return edit_ask(YES_NO, title, 1) == 1;
}
