// The eleven window sections and the colour picker.
#include <cstring>

#include "install/cfg_settings.h"
#include "install/inst_colour_name.h"
#include "install/inst_keys.h"
#include "install/inst_menus.h"
#include "install/inst_sections.h"
#include "menu/menu_keys.h"
#include "pc/pcview.h"
#include "screen/win.h"

namespace {

using S = Settings;

// A window section: the colour field each item value edits, and the Zoom item, if any.
struct ColourSection {
  const int16_t* menu;
  const MenuItem* items;
  int16_t S::*normal;
  int16_t S::*border;
  int16_t S::*highlight;  // "Highlighted Text" or "Marked Text"
  int16_t S::*status;
  int16_t S::*error;
  int16_t S::*bar;          // "Selection Bar"
  int16_t S::*option_text;  // "Option Text"
  char* zoom_text;
  int16_t S::*zoom;
};

const ColourSection MENUBAR = {&menubar_menu, menubar_items, &S::menubar_text, nullptr,
                               nullptr, nullptr, nullptr, &S::menubar_bar, nullptr, nullptr,
                               nullptr};
const ColourSection MENU = {&menu_menu, menu_items, &S::menu_text, &S::menu_border, nullptr,
                            nullptr, nullptr, &S::menu_bar, nullptr, nullptr, nullptr};
const ColourSection HELP = {&help_menu, help_items, &S::help_text, &S::help_border, nullptr,
                            &S::help_status, &S::help_error, nullptr, nullptr, nullptr,
                            nullptr};
const ColourSection DIAL = {&dial_menu, dial_items, &S::dial_text, &S::dial_border,
                            &S::dial_highlight, nullptr, nullptr, nullptr, nullptr,
                            dial_zoom_text, &S::dial_zoom};
const ColourSection TERMINAL = {&terminal_menu, terminal_items, &S::terminal_text,
                                &S::terminal_border, nullptr, nullptr, nullptr, nullptr,
                                nullptr, terminal_zoom_text, &S::terminal_zoom};
const ColourSection TRANSFER = {&transfer_menu, transfer_items, &S::transfer_text,
                                &S::transfer_border, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr};
const ColourSection EDIT = {&edit_menu, edit_items, &S::edit_text, &S::edit_border,
                            &S::edit_marked, &S::edit_status, &S::edit_error, nullptr,
                            nullptr, edit_zoom_text, &S::edit_zoom};
const ColourSection VIEW = {&view_menu, view_items, &S::view_text, &S::view_border,
                            &S::view_marked, &S::view_status, &S::view_error, nullptr,
                            nullptr, view_zoom_text, &S::view_zoom};
const ColourSection BACK = {&back_menu, back_items, &S::back_text, &S::back_border,
                            &S::back_marked, &S::back_status, &S::back_error, nullptr,
                            nullptr, back_zoom_text, &S::back_zoom};
const ColourSection MACRO = {&macro_menu, macro_items, &S::macro_text, &S::macro_border,
                             nullptr, nullptr, nullptr, nullptr, nullptr, macro_zoom_text,
                             &S::macro_zoom};
const ColourSection OPTION = {&option_menu, option_items, &S::option_text, &S::option_border,
                              nullptr, nullptr, nullptr, nullptr, &S::option_item_text,
                              nullptr, nullptr};

const ColourSection* current;  // the section whose menu is running

int16_t S::*field_of(const ColourSection* s, int16_t value) {
  switch (value) {
    case ITEM_NORMAL_TEXT: return s->normal;
    case ITEM_BORDER: return s->border;
    case ITEM_HIGHLIGHT: return s->highlight;
    case ITEM_STATUS_LINE: return s->status;
    case ITEM_ERROR_MESSAGE: return s->error;
    case ITEM_SELECTION_BAR: return s->bar;
    case ITEM_OPTION_TEXT: return s->option_text;
    default: return nullptr;
  }
}

void colour_action(int16_t value) {
  if (value == ITEM_ZOOM && current->zoom) {
    inst_toggle_item(current->zoom_text, &(settings.*current->zoom));
    return;
  }
  int16_t S::*field = field_of(current, value);
  if (field) inst_pick_colour(&(settings.*field));
}

void run(const ColourSection& section) {
  current = &section;
  if (section.zoom) inst_show_flag(section.zoom_text, &(settings.*section.zoom));
  inst_section_loop(*section.menu, section.items, colour_action);
}

// The grid cell under the mouse: true with its background b and foreground f. The cell
// of (b, f) holds " x " from buffer column 3b + 1 of row f + 1 of the pattern window.
bool cell_under_mouse(int16_t* b, int16_t* f) {
  int16_t col = -1, row = -1;
  win_screen_to_cell(pattern_window, menu_mouse_col, menu_mouse_row, &col, &row);
  if (col < 1 || col > 24 || row < 1 || row > 16) return false;
  *b = static_cast<int16_t>((col - 1) / 3);
  *f = static_cast<int16_t>(row - 1);
  return true;
}

// The colour under the marker named on the line beside the grid, in the plain
// attribute, so that it reads the same in colour, in monochrome and without colour.
void name_colour(int16_t attr) {
  char name[80];
  inst_colour_name(name, sizeof name, attr, pc_view().blink);
  int16_t width = 0, height = 0;
  win_get_size(colour_name_window, &width, &height);
  win_fill_at(colour_name_window, 0, 0, ' ', 7, width);
  win_put_text_at(colour_name_window, 0, 0, name, 7, static_cast<int16_t>(std::strlen(name)));
}

// The marker's frame corner for the cell of background b and foreground f.
void place_marker(int16_t b, int16_t f) {
  win_move(marker_window, static_cast<int16_t>(29 + 3 * b), static_cast<int16_t>(6 + f));
  win_puts_attr(marker_window, static_cast<int16_t>(16 * b + f), " x \r");
  name_colour(static_cast<int16_t>(16 * b + f));
}

}  // namespace

void inst_menubar_section() { run(MENUBAR); }
void inst_menu_section() { run(MENU); }
void inst_help_section() { run(HELP); }
void inst_dial_section() { run(DIAL); }
void inst_terminal_section() { run(TERMINAL); }
void inst_transfer_section() { run(TRANSFER); }
void inst_edit_section() { run(EDIT); }
void inst_view_section() { run(VIEW); }
void inst_back_section() { run(BACK); }
void inst_macro_section() { run(MACRO); }
void inst_option_section() { run(OPTION); }

void inst_pick_colour(int16_t* field) {
  int16_t f = static_cast<int16_t>(*field & 0x0F);
  // The grid has backgrounds 0-7; a stored blink bit (background 8-15, only from a
  // hand-edited file) is left out, so the marker starts on the same colours without it.
  int16_t b = static_cast<int16_t>(((*field & 0xF0) / 16) & 7);
  win_show(pattern_window);
  place_marker(b, f);
  win_show(marker_window);
  win_show(colour_name_window);
  for (;;) {
    int16_t key = inst_get_key();
    if (key == MENU_KEY_ESC) break;
    if (key == KEY_MOUSE_UP) {
      // A release on a cell takes that cell's colour, as Enter; elsewhere it does nothing.
      if (!cell_under_mouse(&b, &f)) continue;
      key = MENU_KEY_ENTER;
    }
    if (key == MENU_KEY_ENTER) {
      *field = static_cast<int16_t>(16 * b + f);
      break;
    }
    int16_t new_b = b, new_f = f;
    switch (key) {
      case MENU_KEY_UP: new_f = static_cast<int16_t>((f + 15) % 16); break;
      case MENU_KEY_DOWN: new_f = static_cast<int16_t>((f + 1) % 16); break;
      case MENU_KEY_LEFT: new_b = static_cast<int16_t>((b + 7) % 8); break;
      case MENU_KEY_RIGHT: new_b = static_cast<int16_t>((b + 1) % 8); break;
      case KEY_MOUSE_DOWN:  // a press or a move onto a cell takes the marker there
        if (!cell_under_mouse(&new_b, &new_f) || (new_b == b && new_f == f)) continue;
        break;
      default:
        // Text (a glyph typed, a paste) picks no colour: refused with the bell.
        if (menu_key_is_text_only(key)) menu_bell();
        continue;
    }
    b = new_b;
    f = new_f;
    place_marker(b, f);
  }
  win_hide(colour_name_window);
  win_hide(marker_window);
  win_hide(pattern_window);
}
