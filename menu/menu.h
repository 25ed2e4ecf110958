#pragma once
// The menu toolkit: a menu is a framed window of the window toolkit whose interior shows
// a list of items in a grid of equal cells, one of them under a selection bar.
//
// The window number that menu_create returns is the menu's handle; every window
// operation applies to it. A menu does not own its items: each selection is given an
// item list, which the caller keeps valid while the selection runs.
#include <cstdint>

#include "menu/menu_keycodes.h"

// Menu kinds: decide the layout and which keys end a selection.
constexpr int16_t MENU_VERTICAL = 0;   // one column; Left/Right leave, Up/Down wrap around
constexpr int16_t MENU_BAR = 1;        // a bar; Up/Down leave when it has one row
constexpr int16_t MENU_SCROLLING = 2;  // a scrolling list with PgUp/PgDn

// One record per window slot; only the records of menu windows mean anything.
struct Menu {
  int16_t kind;
  int16_t normal_attr;  // item cells without the bar; also the window's text attribute
  int16_t bar_attr;     // the cell under the selection bar
  int16_t width;        // interior of the menu window, in columns
  int16_t height;       // interior of the menu window, in rows
  int16_t last;         // item that was current when the previous selection ended
  // Beyond the selection's own state, for applications that keep a long list on the
  // screen (all 0 / null after creation; menu_set_list_options):
  int16_t pass_other;   // 1: an event the loop does not handle ends the selection
  int16_t last_top;     // first line shown when the previous selection ended
  const uint8_t* item_attrs;  // per item: its attribute in place of normal_attr (0 keeps)
};

// One item of an item list. A list is an array ended by an item with a null text and
// value 0 (hot key 0).
struct MenuItem {
  uint16_t hot_key;  // 0 none; 1-127 a character, any letter case; 128+ a key word, exact
  const char* text;  // shown in the cell; null ends the list
  int16_t value;     // returned when chosen; 0 = cannot be chosen, the bar skips it
};

// The menu table: WIN_MAX pointers indexed by window number, null until menu_init.
extern Menu** menu_table;

// ---- Creating, showing and hiding -------------------------------------------------

// Starts the window toolkit (accepting "already started") and allocates the menu table
// and its records. 0 ready, 1 out of memory, another result of win_init passed back.
// A second call keeps the table and its records (allocating only records that are
// missing after an earlier failure).
int16_t menu_init();
// Frees the records and the table; 0, or -1 when there was no table. The window
// toolkit stays up.
int16_t menu_term();
// A hidden framed menu window with an interior of width x height; frame is 8 frame
// characters, or null for the single-line frame. 0 for a width of 2 or less, or when the
// window cannot be created.
int16_t menu_create(int16_t kind, int16_t col, int16_t row, int16_t width, int16_t height,
                    int16_t normal_attr, int16_t border_attr, int16_t bar_attr,
                    const char* frame);
// Stores a new kind; returns the kind stored.
int16_t menu_set_kind(int16_t menu, int16_t kind);
// Deletes the menu's window; the record stays with the slot.
void menu_destroy(int16_t menu);
void menu_clear(int16_t menu);
// As win_set_title / win_set_footer: a null text returns the current one.
const char* menu_set_title(int16_t menu, const char* text);
const char* menu_set_footer(int16_t menu, const char* text);
// As win_set_frame: a null frame returns the window's 8 frame characters (not
// NUL-terminated; first 0 = no frame), else sets the frame and returns null.
const char* menu_set_frame(int16_t menu, const char* frame);
// Show on top of all windows / hide, always with the plain copy, whatever the toolkit's
// show and hide effects are set to (they are left as they were).
void menu_show(int16_t menu);
void menu_hide(int16_t menu);

// ---- Selection --------------------------------------------------------------------

// Why the last selection ended (or, after KEY_MENU_QUERY, the current index).
extern int16_t menu_status;
constexpr int16_t MENU_ESCAPE = -1;   // result 0
constexpr int16_t MENU_CHOSEN = -2;   // value of the current item
constexpr int16_t MENU_HOTKEY = -3;   // value of the matched item
constexpr int16_t MENU_LEFT = -4;     // value of the current item (kind 0)
constexpr int16_t MENU_RIGHT = -5;    // value of the current item (kind 0)
constexpr int16_t MENU_UP = -6;       // value of the current item (one-row kind 1)
constexpr int16_t MENU_DOWN = -7;     // value of the current item (one-row kind 1)
constexpr int16_t MENU_EMPTY = -8;    // no item can be chosen; result 0
// An event the loop does not handle and no hot key matches, on a menu that passes such
// events on (menu_set_list_options): value of the current item, the event in menu_event.
constexpr int16_t MENU_OTHER = -9;

// Events the key reader returns: a character code 1-255, or the key word of a key
// without one, or one of the toolkit's own events; all in menu/menu_keycodes.h.

// The event that ended the last selection with MENU_OTHER.
extern int16_t menu_event;

// Mouse position in screen columns and rows for the two mouse events; -1 at start.
extern int16_t menu_mouse_col;
extern int16_t menu_mouse_row;

// Runs a selection on a shown menu, the bar first on item start (-1: the menu's last).
// Returns the chosen item's value or 0; the reason is in menu_status.
int16_t menu_select(int16_t menu, const MenuItem* items, int16_t start);
// As menu_select, with the first page beginning at line `top` when the start item lies
// on that page (top -1, or a page without the start item: as menu_select). An
// application that ends and begins selections on one list keeps its view that way.
int16_t menu_select_view(int16_t menu, const MenuItem* items, int16_t start, int16_t top);
// For a list kept on the screen between selections: pass_other 1 makes an event that the
// loop does not handle end the selection with MENU_OTHER (0: such events are ignored,
// as for every menu); item_attrs (null: none) gives each item of the lists shown an
// attribute of its own in place of normal_attr (0 in the table keeps normal_attr), for
// items that are to look different, such as dimmed ones. The table must cover the list.
void menu_set_list_options(int16_t menu, int16_t pass_other, const uint8_t* item_attrs);
// menu_show, menu_select, menu_hide; the result of menu_select.
int16_t menu_popup(int16_t menu, const MenuItem* items, int16_t start);
// Draws one item cell of the current layout at grid (column, row) with attr.
void menu_draw_item(int16_t menu, int16_t column, int16_t row, int16_t attr, const char* text);

// ---- The application's key reader and position hooks -----------------------------
//
// Bound once by the application with menu_bind (the installation program passes
// inst_get_key, inst_scroll_hook2, inst_scroll_hook1); tests bind key scripts and
// recording hooks. After each handled event, when the menu is the top window, the loops
// call hook 2 and then hook 1 with the menu and the bar's line (column) as a percentage
// of the last one. A null hook is not called; with no key reader bound every read
// gives Esc, so a selection cannot hang.
using MenuKeyReader = int16_t (*)();
using MenuPositionHook = void (*)(int16_t menu, int16_t percent);
void menu_bind(MenuKeyReader get_key, MenuPositionHook hook2, MenuPositionHook hook1);
// The next event from the bound key reader (Esc when none is bound), for the pieces of
// the toolkit and the applications that read keys outside a selection.
int16_t menu_get_key();
