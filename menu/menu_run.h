#pragma once
// Inside the menu toolkit: the layout of the running selection, the one run loop, and
// the state and helpers that the list's and the grid's moves of the bar share.
#include <cstdint>

#include "menu/menu.h"

// Layout of the current selection, computed by menu_select; one set for the program.
struct MenuLayout {
  int16_t count;       // items before the terminator
  int16_t text_width;  // N: the longest text, at most the menu's width - 2
  int16_t cell_width;  // W = N + 2
  int16_t rows;        // the menu's height
  int16_t cols;        // 1 for kind 0, else width / W
  int16_t view_top;    // the first line asked for (menu_select_view), or -1
};
extern MenuLayout menu_layout;

// What the next pass of a loop draws.
enum MenuRedraw : uint8_t {
  MENU_REDRAW_NONE,
  MENU_REDRAW_BAR,
  MENU_REDRAW_FULL,
  MENU_REDRAW_FORWARD,  // scroll one line (column) forward, draw the new one
  MENU_REDRAW_BACK,     // scroll one line (column) back, draw the new one
};

// One selection in progress.
struct MenuRun {
  int16_t menu;
  const MenuItem* items;
  Menu* rec;
  bool column_major;  // grid loop: items run down each column
  int16_t kind, count, rows, cols, cell_width;
  int16_t last_line;  // L: last line (list) or last column (grid)
  int16_t page;       // rows x cols items
  int16_t cur, top;
  MenuRedraw redraw;
  bool call_hooks;    // call the position hooks after this event
  int16_t left, top_edge, right, bottom;  // the menu's interior on the screen
};

// What sets the two loops apart: how the items run (across each line, or down each
// column) and what the bar does for the keys that move it. The one run loop handles
// Enter, Esc, KEY_MENU_QUERY and the drawing for both.
struct MenuLoop {
  bool column_major;  // items run down each column; the page scrolls by columns
  // Every other event of a pass; true when the selection ends, its result in *result.
  bool (*handle)(MenuRun& run, int16_t event, int16_t* result);
  // KEY_SCROLL_TO on a list of more than one line (column): the bar to `percent` of
  // them; the page is drawn again whole.
  void (*scroll_to)(MenuRun& run, int percent);
};
extern const MenuLoop menu_list_loop;  // menu_list.cpp
extern const MenuLoop menu_grid_loop;  // menu_grid.cpp

// Runs one selection with the loop until it ends; the layout already computed, start a
// valid selectable index. The result of the selection.
int16_t menu_run_select(int16_t menu, const MenuItem* items, int16_t start, const MenuLoop& loop);

// Items and cells.
bool menu_run_selectable(const MenuRun& run, int index);
bool menu_run_has_text(const MenuRun& run, int index);
// Page position of an item: line (column) offset from top, and place within it.
int16_t menu_run_line(const MenuRun& run, int index);
void menu_run_draw(const MenuRun& run, int index, int16_t attr);
void menu_run_draw_bar(const MenuRun& run);
void menu_run_draw_normal(const MenuRun& run);
// Draws the items of one page line (list loop) or page column (grid loop), the current
// item in bar_attr and the others in normal_attr.
void menu_run_draw_line(const MenuRun& run, int page_line);
// Asks for a scroll; a scroll on top of another pending redraw becomes a full redraw.
void menu_run_request_scroll(MenuRun& run, MenuRedraw scroll);

// Ends the selection on cur: last = cur; 0 after Esc, else the value of item cur.
int16_t menu_run_finish(MenuRun& run, int16_t status);
// menu_run_finish with the result stored for a handler; true.
bool menu_run_end(MenuRun& run, int16_t status, int16_t* result);
// KEY_MENU_QUERY: publishes cur in menu_status.
void menu_run_query(MenuRun& run);
// Index of the item whose hot key matches the event, or -1.
int menu_run_hot_key(const MenuRun& run, int16_t event);
// The mouse position lies in the menu's interior.
bool menu_run_mouse_inside(const MenuRun& run);
// The item under the mouse inside the interior, or -1 for a place without one.
int menu_run_mouse_target(const MenuRun& run);
// KEY_MOUSE_DOWN inside the interior: the item under the mouse becomes current.
void menu_run_mouse_pick(MenuRun& run);

// Events.
inline bool menu_is_scroll_to(int16_t event) {
  return (static_cast<uint16_t>(event) & 0xFF00u) == static_cast<uint16_t>(KEY_SCROLL_TO);
}
inline int menu_scroll_percent(int16_t event) {
  return static_cast<uint16_t>(event) & 0xFFu;
}
