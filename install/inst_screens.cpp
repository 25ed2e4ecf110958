/*
 * Paints the title on window 0, creates the hidden windows and menus, then lets the main menu hand
 * its chosen values to the sections until settings.end_choice is no longer 0. Esc on the main menu
 * opens the End menu, where a choice sets end_choice. inst_section_loop does the same job one
 * level down: it shows a section's menu and passes choices to a callback until Esc.
 */
#include "install/inst_screens.h"

#include "install/cfg_settings.h"
#include "install/inst_keys.h"
#include "install/inst_main.h"
#include "install/inst_menus.h"
#include "install/inst_sections.h"
#include "menu/menu.h"
#include "screen/win.h"

namespace {

const char* const TITLE[] = {
    "\n\n\n",
    "\t\t\t       Quorvane Installation Program\n\n",
    "\t\t\t                Version " INST_VERSION "\n\n",
    "\t\t\t   qvtools: rebuilt for Linux terminals\n\n",
    "\t\t\t       Free to use, change and share\n\n",
};

void show_title() {
  win_clear(0);
  for (const char* text : TITLE) win_puts_attr(0, 7, text);
}

void run_section(int16_t value) {
  switch (value) {
    case SECTION_COM: inst_com_section(); break;
    case SECTION_DISPLAY: inst_display_section(); break;
    case SECTION_MOUSE: inst_mouse_section(); break;
    case 4: inst_menubar_section(); break;
    case 5: inst_menu_section(); break;
    case 6: inst_help_section(); break;
    case 7: inst_dial_section(); break;
    case 8: inst_terminal_section(); break;
    case 9: inst_transfer_section(); break;
    case 10: inst_edit_section(); break;
    case 11: inst_view_section(); break;
    case 12: inst_back_section(); break;
    case 13: inst_macro_section(); break;
    case 14: inst_option_section(); break;
    case SECTION_END: inst_end_section(); break;
  }
}

// One selection on the main menu, where Esc, F10 and q lead out: to the End menu.
int16_t select_on_main_menu() {
  // The main menu's key reader is bound for this one selection only. The ordinary reader must be
  // back before a section runs, or the section's menus would read keys the main menu's way.
  menu_bind(inst_get_main_menu_key, inst_scroll_hook2, inst_scroll_hook1);
  int16_t value = menu_select(main_menu, main_items, -1);
  menu_bind(inst_get_key, inst_scroll_hook2, inst_scroll_hook1);
  return value;
}

void main_loop() {
  menu_show(main_menu);
  // Leaving the End menu with Esc keeps end_choice at 0, so the main menu comes up again.
  while (settings.end_choice == 0) {
    int16_t value = select_on_main_menu();
    if (menu_status == MENU_CHOSEN) run_section(value);
    else if (menu_status == MENU_ESCAPE && !inst_input_gone()) inst_end_section();
    // Without a keyboard nothing more can be decided: leave as "Abort" does.
    if (inst_input_gone() && settings.end_choice == 0) settings.end_choice = END_ABORT;
  }
}

void close_screens() {
  // The picture must be captured into window 0 while the main menu is still showing; hidden first,
  // the menu would be missing from the closing screen.
  win_capture_screen(0);
  menu_hide(main_menu);
  win_cursor(0, 3);
  win_goto(0, 0, 19);
}

}  // namespace

void inst_section_loop(int16_t menu, const MenuItem* items, void (*act)(int16_t value)) {
  menu_show(menu);
  int16_t start = 0;
  for (;;) {
    int16_t value = menu_select(menu, items, start);
    // From the second round on, -1 keeps the bar on the item last used.
    start = -1;
    if (menu_status == MENU_ESCAPE) break;
    act(value);
  }
  menu_hide(menu);
}

void inst_end_section() {
  menu_show(end_menu);
  int16_t value = menu_select(end_menu, end_items, 0);
  if (menu_status == MENU_CHOSEN) settings.end_choice = value;
  menu_hide(end_menu);
}

void inst_run_screens() {
  win_init();
  show_title();
  inst_create_windows();
  // The items point into settings rather than hold copies, so the configuration must be read
  // before this.
  for (int i = 0; i < CFG_DIAL_PREFIXES; ++i) prefix_items[i].text = settings.dial_prefix[i];
  menu_bind(inst_get_key, inst_scroll_hook2, inst_scroll_hook1);
  main_loop();
  close_screens();
}

void inst_end_screens() { win_term(1); }
