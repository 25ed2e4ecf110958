// The editor's windows and menus, the status line and the questions.
#include <cstdio>
#include <cstring>

#include "menu/menu_values.h"
#include "phoneedit/edit_internal.h"
#include "screen/win.h"

// Builds the editor's screen once at the start, then gives the rest of the editor a status line
// and pop-up questions to talk to the user with. The numbers kept here are handles filled in by
// edit_create_windows, so it must run before anything is said or asked. The list's title is made
// from edit_path, which edit_main sets beforehand. A question hands back the value of the chosen
// item, or 0 when none was chosen.
int16_t edit_list_window, edit_list_menu, edit_scroll_window, edit_status_window;
int16_t edit_form_window;
int16_t edit_port_menu, edit_baud_menu, edit_parity_menu, edit_data_menu;
int16_t edit_stop_menu, edit_prefix_menu, edit_protocol_menu;
int16_t edit_leave_menu, edit_yes_menu, edit_sort_menu, edit_order_menu;

const MenuItem edit_prefix_items[] = {
    {0, "Prefix 1", 1}, {0, "Prefix 2", 2}, {0, "Prefix 3", 3}, {0, "Prefix 4", 4}, {0, nullptr, 0},
};

namespace {

// The space after \x19 also ends the hex escape; a hex digit right behind it would be read as part
// of the number.
const char LIST_KEYS[] =
    " Enter edit  Ins add  Del clear  Ctrl+\x18\x19 move  F4 sort  F2 save  Esc leave";

char list_title[48];

// The directory's name as the user gave it, cut to fit the frame.
void make_title() {
  // The end of a path tells more than its start, so a 50-character path is shown from offset 10
  // on. At most 40 characters and two spaces go into the 48 bytes of list_title.
  size_t n = std::strlen(edit_path);
  const char* shown = n > 40 ? edit_path + n - 40 : edit_path;
  std::snprintf(list_title, sizeof list_title, " %s ", shown);
}

void create_list() {
  edit_list_window = win_create(0, 0, 78, 22, EDIT_PLAIN, EDIT_PLAIN);
  make_title();
  win_set_title(edit_list_window, list_title);
  win_clear(edit_list_window);
  char heads[80];
  edit_format_heads(heads, sizeof heads);
  win_put_text_at(edit_list_window, 1, 0, heads, EDIT_PLAIN,
                  static_cast<int16_t>(std::strlen(heads)));
  win_cursor(edit_list_window, 0);
  // The list runs over the window's interior below the heads; the scroll bar stands on
  // the frame's right edge beside it.
  edit_list_menu = menu_create(MENU_SCROLLING, 1, EDIT_LIST_TOP, 77, EDIT_LIST_ROWS, EDIT_PLAIN,
                               EDIT_PLAIN, EDIT_BAR, "");
  edit_scroll_window = win_create(EDIT_SCROLL_COL, EDIT_LIST_TOP, 1, EDIT_LIST_ROWS, EDIT_PLAIN, 0);
  win_cursor(edit_scroll_window, 0);
  edit_status_window = win_create(0, 24, 80, 1, EDIT_BAR, 0);
  win_cursor(edit_status_window, 0);
}

void create_form() {
  edit_form_window = win_create(12, 3, 54, 15, EDIT_PLAIN, EDIT_PLAIN);
  edit_port_menu = menu_create_values(menu_port_items, 0, 0);
  edit_baud_menu = menu_create_values(menu_baud_items, 0, 0);
  edit_parity_menu = menu_create_values(menu_parity_items, 0, 0);
  edit_data_menu = menu_create_values(menu_data_items, 0, 0);
  edit_stop_menu = menu_create_values(menu_stop_items, 0, 0);
  edit_prefix_menu = menu_create_values(edit_prefix_items, 0, 0);
  edit_protocol_menu = menu_create_values(menu_protocol_items, 0, 0);
}

void create_questions() {
  edit_leave_menu =
      menu_create(MENU_SCROLLING, 24, 9, 32, 3, EDIT_PLAIN, EDIT_PLAIN, EDIT_BAR, nullptr);
  // Two rows suit the Yes and No entries that edit_save passes. The title is left out here because
  // edit_ask sets one for each question.
  edit_yes_menu =
      menu_create(MENU_SCROLLING, 24, 9, 32, 2, EDIT_PLAIN, EDIT_PLAIN, EDIT_BAR, nullptr);
  edit_sort_menu =
      menu_create(MENU_SCROLLING, 24, 7, 32, 5, EDIT_PLAIN, EDIT_PLAIN, EDIT_BAR, nullptr);
  edit_order_menu =
      menu_create(MENU_SCROLLING, 24, 9, 32, 2, EDIT_PLAIN, EDIT_PLAIN, EDIT_BAR, nullptr);
}

}  // namespace

// menu_init comes before the first menu_create, and the closing edit_say needs the status window.
// edit_main calls this after win_init.
void edit_create_windows() {
  menu_init();
  create_list();
  create_form();
  create_questions();
  win_show(edit_list_window);
  win_show(edit_scroll_window);
  win_show(edit_status_window);
  menu_show(edit_list_menu);
  edit_say(nullptr);
}

void edit_say(const char* message) {
  char line[81];
  // Padding to 80 columns wipes the rest of a longer earlier message, and the 81-byte buffer cuts
  // anything beyond 80. A null message brings back the key help.
  std::snprintf(line, sizeof line, "%-80s", message != nullptr ? message : LIST_KEYS);
  win_put_text_at(edit_status_window, 0, 0, line, EDIT_BAR, 80);
}

void edit_bell() { win_putc(edit_status_window, 7); }

int16_t edit_ask(int16_t menu, const MenuItem* items, const char* title) {
  menu_set_title(menu, title);
  int16_t v = menu_popup(menu, items, 0);
  // menu_status tells how the popup ended, so it is read straight after it. Items need values
  // other than 0, or a choice would look like a cancelled question.
  return menu_status == MENU_CHOSEN || menu_status == MENU_HOTKEY ? v : 0;
}
