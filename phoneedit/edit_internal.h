#pragma once
// Shared by the files of the phone directory editor.
#include <cstdint>

#include "menu/menu.h"
#include "menu/menu_keycodes.h"

// The editor's windows: the framed list with its column heads, the scroll bar beside
// it, the status line at the bottom, the entry form.
struct EditWindows {
  int16_t list, scroll, status, form;
};
// Its menus: the entries inside the list window; the value menus of the form; the
// questions and the sort.
struct EditMenus {
  int16_t list;
  int16_t port, baud, parity, data, stop, prefix, protocol;
  int16_t leave, yes, sort, order;
};
// The list: the entry under the bar, the first line shown, and the type-ahead typed so
// far (cleared by a pause in the keys, and by the editor when another key comes).
struct EditList {
  int16_t cur, top;
  char typeahead[32];
  int typeahead_len;
};
// The rows the terminal shows of the screen (at least 24) and the entries shown at once
// (four rows fewer: the frame, the heads and the status line), set when the windows are
// made and again when the terminal's size changes.
struct EditLayout {
  int16_t screen_rows, list_rows;
};
// Everything the editor's files share while it runs.
struct EditState {
  const char* path;  // the directory as the user named it
  EditWindows windows;
  EditMenus menus;
  EditList list;
  EditLayout layout;
};
extern EditState edit_state;

extern const MenuItem edit_prefix_items[];

// Screen layout.
constexpr int16_t EDIT_LIST_TOP = 2;     // screen row of the first one
constexpr int16_t EDIT_SCROLL_COL = 79;  // screen column of the scroll bar
constexpr int16_t EDIT_PLAIN = 7;        // the installation screens' colours
constexpr int16_t EDIT_BAR = 112;
constexpr int16_t EDIT_DIM = 8;

// Creates every window and menu, hidden.
void edit_create_windows();
// Lays the list out anew when the rows the terminal shows changed (a resize): the list
// window, its menu, the scroll bar and the status line made again for them. True when
// it did; the list's options are then to be set again.
bool edit_fit_layout();
// The status line: a message, or with null the keys of the list.
void edit_say(const char* message);
// The keys of the list as its help line, made from its table of keys.
const char* edit_list_help();
// The bell.
void edit_bell();

// The key reader bound into the menus: the toolkit's, with a double click, the scroll
// bar's clicks and the pause that ends a type-ahead. In the list a release of the left
// button is passed on only as the second click of a double click on one entry.
int16_t edit_get_key();
void edit_keys_in_list(bool on);
// The position hooks: the scroll bar follows the bar of the list.
void edit_scroll_hook(int16_t menu, int16_t percent);
void edit_draw_scroll_bar(int16_t percent);

// The column heads of the list's lines.
void edit_format_heads(char* out, int size);
// The list loop until the user leaves; the exit status.
int edit_run_list();

// The entry form on entry n with the title; true when it was accepted. An accepted
// form writes only the fields that changed, so the columns left alone keep their bytes.
bool edit_entry_form(int n, const char* title);

// A question on one of the question menus: the chosen item's value, 0 for Esc.
int16_t edit_ask(int16_t menu, const MenuItem* items, const char* title);

// The directory and memos as they were last loaded or saved, in memory and on disk;
// whether they differ now in memory.
void edit_snapshot();
bool edit_changed();
// Saves both files (asking first when either changed on disk since it was read or
// saved); the outcome on the status line. 0 saved, -1 not.
int edit_save();
