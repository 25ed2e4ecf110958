// The list loop, for the one run loop (menu_run.h): items run across each line and then
// down, the page scrolls one line at a time, and the bar skips items that cannot be
// chosen.
#include "menu/menu_run.h"

namespace {

// A move of the bar; each move names the move that follows it (skipping an item that
// cannot be chosen), or MOVE_DONE.
enum Move : uint8_t { MOVE_DONE, STEP_BACK, STEP_FORWARD, LINE_UP, LINE_DOWN, GO_HOME, GO_END };

int bar_row(const MenuRun& r) { return r.cur / r.cols - r.top; }
int bar_col(const MenuRun& r) { return r.cur % r.cols; }
bool selectable(const MenuRun& r, int i) { return menu_run_selectable(r, i); }

Move step_back(MenuRun& r) {
  if (bar_col(r) > 0 || bar_row(r) > 0) {
    --r.cur;
  } else if (r.top > 0) {
    --r.top;
    --r.cur;
    menu_run_request_scroll(r, MENU_REDRAW_BACK);
  }
  if (selectable(r, r.cur)) return MOVE_DONE;
  return r.cur == 0 ? STEP_FORWARD : STEP_BACK;
}

Move step_forward(MenuRun& r) {
  if (r.cur < r.count - 1 && (bar_col(r) < r.cols - 1 || bar_row(r) < r.rows - 1)) {
    ++r.cur;
  } else if (r.top + r.rows <= r.last_line) {
    ++r.top;
    ++r.cur;
    menu_run_request_scroll(r, MENU_REDRAW_FORWARD);
  }
  if (selectable(r, r.cur)) return MOVE_DONE;
  return r.cur + 1 < r.count ? STEP_FORWARD : STEP_BACK;
}

Move line_up(MenuRun& r) {
  if (bar_row(r) == 0 && r.top == 0 && r.kind == MENU_VERTICAL) return GO_END;
  if (bar_row(r) > 0) {
    r.cur = static_cast<int16_t>(r.cur - r.cols);
  } else if (r.top > 0) {
    --r.top;
    r.cur = static_cast<int16_t>(r.cur - r.cols);
    menu_run_request_scroll(r, MENU_REDRAW_BACK);
  }
  if (selectable(r, r.cur)) return MOVE_DONE;
  if (r.cur - r.cols >= 0) return LINE_UP;
  return r.kind == MENU_SCROLLING ? LINE_DOWN : LINE_UP;
}

Move line_down(MenuRun& r) {
  if (r.cur + r.cols >= r.count) return r.kind == MENU_VERTICAL ? GO_HOME : GO_END;
  bool on_bottom_row = bar_row(r) >= r.rows - 1;
  r.cur = static_cast<int16_t>(r.cur + r.cols);
  if (on_bottom_row) {
    ++r.top;
    menu_run_request_scroll(r, MENU_REDRAW_FORWARD);
  }
  if (selectable(r, r.cur)) return MOVE_DONE;
  if (r.cur + r.cols >= r.count && r.kind == MENU_SCROLLING) return LINE_UP;
  return LINE_DOWN;
}

Move go_home(MenuRun& r) {
  r.cur = 0;
  if (r.top != 0) r.redraw = MENU_REDRAW_FULL;
  r.top = 0;
  if (selectable(r, 0)) return MOVE_DONE;
  return r.kind == MENU_SCROLLING ? STEP_FORWARD : LINE_DOWN;
}

Move go_end(MenuRun& r) {
  r.cur = static_cast<int16_t>(r.count - 1);
  if (r.last_line - r.rows >= r.top) {
    r.top = static_cast<int16_t>(r.last_line - r.rows + 1);
    r.redraw = MENU_REDRAW_FULL;
  }
  if (selectable(r, r.cur)) return MOVE_DONE;
  return r.kind == MENU_SCROLLING ? STEP_BACK : LINE_UP;
}

Move apply(MenuRun& r, Move m) {
  switch (m) {
    case STEP_BACK: return step_back(r);
    case STEP_FORWARD: return step_forward(r);
    case LINE_UP: return line_up(r);
    case LINE_DOWN: return line_down(r);
    case GO_HOME: return go_home(r);
    case GO_END: return go_end(r);
    case MOVE_DONE: break;
  }
  return MOVE_DONE;
}

// Runs a move and the skips it leads to. Some lists let the skips bounce for ever (a
// column or bar line whose items cannot be chosen, reached with the mouse); after more
// steps than any real skip needs, the bar stays where the last step left it.
void move(MenuRun& r, Move m) {
  for (int budget = 4 * r.count + 8; m != MOVE_DONE && budget > 0; --budget) m = apply(r, m);
}

void page_up(MenuRun& r) {
  if (r.cur < r.page) return move(r, GO_HOME);
  r.cur = static_cast<int16_t>(r.cur - r.page);
  r.top = static_cast<int16_t>(r.top - r.rows);
  r.redraw = MENU_REDRAW_FULL;
  if (!selectable(r, r.cur)) move(r, LINE_DOWN);
}

void page_down(MenuRun& r) {
  if (r.cur + r.page >= r.count) return move(r, GO_END);
  r.cur = static_cast<int16_t>(r.cur + r.page);
  r.top = static_cast<int16_t>(r.top + r.rows);
  r.redraw = MENU_REDRAW_FULL;
  if (!selectable(r, r.cur)) move(r, LINE_UP);
}

void mouse_down(MenuRun& r) {
  if (menu_run_mouse_inside(r)) return menu_run_mouse_pick(r);
  if (selectable(r, r.cur)) menu_run_draw_normal(r);
  if (r.kind == MENU_BAR) {
    if (menu_mouse_col < r.left && r.cur > 0 && selectable(r, r.cur - 1)) return move(r, STEP_BACK);
    if (menu_mouse_col > r.right && r.cur + 1 < r.count && selectable(r, r.cur + 1)) {
      return move(r, STEP_FORWARD);
    }
  } else {
    if (menu_mouse_row < r.top_edge && r.cur - r.cols >= 0) return move(r, LINE_UP);
    if (menu_mouse_row > r.bottom && r.cur + r.cols < r.count) return move(r, LINE_DOWN);
  }
  r.redraw = MENU_REDRAW_NONE;
}

// KEY_SCROLL_TO on a list of more than one line: the bar to p percent of them.
void scroll_to(MenuRun& r, int p) {
  if (p == 0) return move(r, GO_HOME);
  if (p == 100) return move(r, GO_END);
  const long target = static_cast<long>(p) * r.last_line;
  auto line = [&r] { return static_cast<long>(r.cur / r.cols) * 100; };
  if (line() > target) {
    while (line() > target) {
      if (bar_row(r) > 0) {
        r.cur = static_cast<int16_t>(r.cur - r.cols);
      } else if (--r.top >= 0) {
        r.cur = static_cast<int16_t>(r.cur - r.cols);
      } else {
        return move(r, GO_HOME);
      }
    }
    if (!selectable(r, r.cur)) {
      move(r, (r.cur - r.cols < 0 && r.kind == MENU_SCROLLING) ? LINE_DOWN : LINE_UP);
    }
    return;
  }
  while (line() < target) {
    if (r.cur + r.cols >= r.count) return move(r, GO_END);
    bool on_bottom_row = bar_row(r) >= r.rows - 1;
    r.cur = static_cast<int16_t>(r.cur + r.cols);
    if (on_bottom_row) ++r.top;
  }
  if (!selectable(r, r.cur)) {
    move(r, (r.cur + r.cols >= r.count && r.kind == MENU_SCROLLING) ? LINE_UP : LINE_DOWN);
  }
}

// A hot key ends the selection; the bar moves to the item when it is on the page shown.
int16_t hot_key_choice(MenuRun& r, int match) {
  menu_status = MENU_HOTKEY;
  bool cur_drawn = r.cur < r.count && menu_run_has_text(r, r.cur);
  int line = menu_run_line(r, match);
  if (line >= 0 && line < r.rows) {
    if (cur_drawn) menu_run_draw_normal(r);
    menu_run_draw(r, match, r.rec->bar_attr);
    r.rec->last = static_cast<int16_t>(match);
  } else if (cur_drawn) {
    r.rec->last = r.cur;
  }
  r.rec->last_top = r.top;
  return r.items[match].value;
}

bool other_event(MenuRun& r, int16_t event, int16_t* result) {
  int match = menu_run_hot_key(r, event);
  if (match < 0 && r.rec->pass_other) {
    menu_event = event;
    return menu_run_end(r, MENU_OTHER, result);
  }
  if (match < 0) return false;
  *result = hot_key_choice(r, match);
  return true;
}

bool handle(MenuRun& r, int16_t event, int16_t* result) {
  const int16_t k = r.kind;
  switch (event) {
    case MENU_KEY_LEFT:
      if (k == MENU_VERTICAL) return menu_run_end(r, MENU_LEFT, result);
      move(r, STEP_BACK);
      return false;
    case MENU_KEY_RIGHT:
      if (k == MENU_VERTICAL) return menu_run_end(r, MENU_RIGHT, result);
      move(r, STEP_FORWARD);
      return false;
    case MENU_KEY_UP:
      if (k == MENU_BAR) return menu_run_end(r, MENU_UP, result);
      move(r, LINE_UP);
      return false;
    case MENU_KEY_DOWN:
      if (k == MENU_BAR) return menu_run_end(r, MENU_DOWN, result);
      move(r, LINE_DOWN);
      return false;
    case MENU_KEY_HOME: move(r, GO_HOME); return false;
    case MENU_KEY_END: move(r, GO_END); return false;
    case MENU_KEY_PGUP:
      if (k != MENU_SCROLLING) return other_event(r, event, result);
      page_up(r);
      return false;
    case MENU_KEY_PGDN:
      if (k != MENU_SCROLLING) return other_event(r, event, result);
      page_down(r);
      return false;
    case KEY_MOUSE_DOWN: mouse_down(r); return false;
    case KEY_MOUSE_UP:
      if (menu_run_mouse_inside(r) && menu_run_selectable(r, r.cur) &&
          menu_run_has_text(r, r.cur)) {
        return menu_run_end(r, MENU_CHOSEN, result);
      }
      if (k == MENU_SCROLLING) return false;
      return menu_run_end(r, MENU_ESCAPE, result);
    default: return other_event(r, event, result);
  }
}

}  // namespace

const MenuLoop menu_list_loop = {false, handle, scroll_to};
