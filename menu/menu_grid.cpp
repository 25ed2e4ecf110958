// The grid loop of a bar with more than one row, for the one run loop (menu_run.h):
// items run down each column and then across, and the page scrolls one column at a
// time. The bar moves over every item, those that cannot be chosen included, and no key
// leaves the menu in a direction.
#include "menu/menu_run.h"

namespace {

// With 3 rows, item 7 is in row 1 (7 % 3) of column 2 (7 / 3). r.top is the first column shown, so
// with top 1 the bar is in page column 1.
int bar_row(const MenuRun& r) { return r.cur % r.rows; }
int bar_col(const MenuRun& r) { return r.cur / r.rows - r.top; }

void set_cur(MenuRun& r, int index) { r.cur = static_cast<int16_t>(index); }

void go_home(MenuRun& r) {
  r.cur = 0;
  // The page needs drawing again only when it was scrolled; otherwise r.redraw stays as the caller
  // set it.
  if (r.top != 0) r.redraw = MENU_REDRAW_FULL;
  r.top = 0;
}

void go_end(MenuRun& r) {
  set_cur(r, r.count - 1);
  // True when the last column lies beyond the page. With last_line 9, 4 columns and top 2, 5 >= 2
  // holds and top becomes 6, which shows columns 6 to 9.
  if (r.last_line - r.cols >= r.top) {
    r.top = static_cast<int16_t>(r.last_line - r.cols + 1);
    r.redraw = MENU_REDRAW_FULL;
  }
}

void column_left(MenuRun& r) {
  if (bar_col(r) > 0) {
    set_cur(r, r.cur - r.rows);
  } else if (r.top > 0) {
    // top and cur step back together, so the bar stays in page column 0 and the items move under
    // it.
    --r.top;
    set_cur(r, r.cur - r.rows);
    r.redraw = MENU_REDRAW_BACK;
  }
}

void column_right(MenuRun& r) {
  // No item lies in the same row of the next column, so the bar goes to the last item: with 3 rows
  // and 8 items, item 5 leads to item 7.
  if (r.cur + r.rows >= r.count) return go_end(r);
  // Must be read before set_cur, because bar_col is worked out from r.cur.
  bool in_last_column = bar_col(r) >= r.cols - 1;
  set_cur(r, r.cur + r.rows);
  if (in_last_column) {
    ++r.top;
    r.redraw = MENU_REDRAW_FORWARD;
  }
}

void item_up(MenuRun& r) {
  // Stepping back one index from the top of a column lands at the bottom of the column before it.
  // Only the page's first cell needs a scroll.
  if (bar_row(r) > 0 || bar_col(r) > 0) {
    set_cur(r, r.cur - 1);
  } else if (r.top > 0) {
    --r.top;
    set_cur(r, r.cur - 1);
    r.redraw = MENU_REDRAW_BACK;
  }
}

void item_down(MenuRun& r) {
  if (r.cur < r.count - 1 && (bar_row(r) < r.rows - 1 || bar_col(r) < r.cols - 1)) {
    set_cur(r, r.cur + 1);
  } else if (r.top + r.cols <= r.last_line) {
    ++r.top;
    set_cur(r, r.cur + 1);
    r.redraw = MENU_REDRAW_FORWARD;
  }
}

void page_left(MenuRun& r) {
  // Less than a page of items lies before the bar, so it goes to the first item.
  if (r.cur < r.page) return go_home(r);
  set_cur(r, r.cur - r.page);
  r.top = static_cast<int16_t>(r.top - r.cols);
  r.redraw = MENU_REDRAW_FULL;
}

void page_right(MenuRun& r) {
  // With a page of 12 and 30 items, item 20 would lead to 32, so the bar goes to item 29 instead.
  if (r.cur + r.page >= r.count) return go_end(r);
  set_cur(r, r.cur + r.page);
  r.top = static_cast<int16_t>(r.top + r.cols);
  r.redraw = MENU_REDRAW_FULL;
}

void mouse_down(MenuRun& r) {
  if (menu_run_mouse_inside(r)) return menu_run_mouse_pick(r);
  // Tests r.cur as the item the bar is about to leave, so it has to come before the column moves.
  if (menu_run_selectable(r, r.cur)) menu_run_draw_normal(r);
  if (menu_mouse_col < r.left && r.cur - r.rows >= 0) return column_left(r);
  if (menu_mouse_col > r.right && r.cur + 1 != r.count) return column_right(r);
  r.redraw = MENU_REDRAW_NONE;
}

// KEY_SCROLL_TO on a list of more than one column: the bar to p percent of them.
void scroll_to(MenuRun& r, int p) {
  if (p == 0) return go_home(r);
  if (p == 100) return go_end(r);
  const long target = static_cast<long>(p) * r.last_line;
  auto column = [&r] { return static_cast<long>(r.cur / r.rows) * 100; };
  if (column() > target) {
    while (column() > target) {
      if (bar_col(r) > 0) {
        set_cur(r, r.cur - r.rows);
      } else if (--r.top >= 0) {
        set_cur(r, r.cur - r.rows);
      } else {
        return go_home(r);
      }
    }
    return;
  }
  while (column() < target) {
    if (r.cur + r.rows >= r.count) return go_end(r);
    bool in_last_column = bar_col(r) >= r.cols - 1;
    set_cur(r, r.cur + r.rows);
    if (in_last_column) ++r.top;
  }
}

// A hot key ends the selection at once; nothing is redrawn.
bool hot_key(MenuRun& r, int16_t event, int16_t* result) {
  int match = menu_run_hot_key(r, event);
  if (match < 0) return false;
  menu_status = MENU_HOTKEY;
  // The bar's own item is remembered, not the matched one, so a later selection with start -1
  // begins where the bar stood.
  if (r.cur < r.count && menu_run_has_text(r, r.cur)) r.rec->last = r.cur;
  *result = r.items[match].value;
  return true;
}

bool handle(MenuRun& r, int16_t event, int16_t* result) {
  switch (event) {
    case MENU_KEY_LEFT: column_left(r); return false;
    case MENU_KEY_RIGHT: column_right(r); return false;
    case MENU_KEY_UP: item_up(r); return false;
    case MENU_KEY_DOWN: item_down(r); return false;
    case MENU_KEY_HOME: go_home(r); return false;
    case MENU_KEY_END: go_end(r); return false;
    case MENU_KEY_PGUP: page_left(r); return false;
    case MENU_KEY_PGDN: page_right(r); return false;
    case KEY_MOUSE_DOWN: mouse_down(r); return false;
    case KEY_MOUSE_UP:
      if (menu_run_mouse_inside(r) && menu_run_selectable(r, r.cur)) {
        return menu_run_end(r, MENU_CHOSEN, result);
      }
      return false;
    default: return hot_key(r, event, result);
  }
}

}  // namespace

const MenuLoop menu_grid_loop = {true, handle, scroll_to};
