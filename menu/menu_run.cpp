// The one run loop of the list and the grid: its passes, the keys both handle alike and
// the drawing of the page; the application's key reader and position hooks, cell
// drawing by item index, the end of a selection, hot keys and the mouse position.
#include "menu/menu_run.h"

#include "menu/menu_keys.h"
#include "screen/win.h"
#include "screen/wintable.h"

namespace {

MenuKeyReader bound_get_key = nullptr;
MenuPositionHook bound_hook2 = nullptr;
MenuPositionHook bound_hook1 = nullptr;

int16_t read_event() { return menu_get_key(); }

// The bar's line (column) as a percentage of the last one.
int16_t position_percent(const MenuRun& run) {
  if (run.last_line == 0) return 0;
  int line = run.column_major ? run.cur / run.rows : run.cur / run.cols;
  return static_cast<int16_t>(line * 100 / run.last_line);
}

void call_hooks(const MenuRun& run) {
  if (win_at_depth(0) != run.menu) return;
  int16_t percent = position_percent(run);
  if (bound_hook2 != nullptr) bound_hook2(run.menu, percent);
  if (bound_hook1 != nullptr) bound_hook1(run.menu, percent);
}

// The keys that take the bar off the current cell before they are handled.
bool takes_bar_off(int16_t event) {
  switch (event) {
    case MENU_KEY_ESC:
    case MENU_KEY_HOME:
    case MENU_KEY_UP:
    case MENU_KEY_PGUP:
    case MENU_KEY_LEFT:
    case MENU_KEY_RIGHT:
    case MENU_KEY_END:
    case MENU_KEY_DOWN:
    case MENU_KEY_PGDN:
      return true;
    default:
      return false;
  }
}

void find_interior(MenuRun& run) {
  int16_t col = 0, row = 0, width = 0, height = 0;
  win_get_pos(run.menu, &col, &row);
  win_get_size(run.menu, &width, &height);
  const char* frame = menu_set_frame(run.menu, nullptr);
  int framed = (frame != nullptr && frame[0] != '\0') ? 1 : 0;
  run.left = static_cast<int16_t>(col + framed);
  run.top_edge = static_cast<int16_t>(row + framed);
  run.right = static_cast<int16_t>(run.left + width - 1);
  run.bottom = static_cast<int16_t>(run.top_edge + height - 1);
}

int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// The selection state of both loops at the start.
void begin(MenuRun& run, int16_t menu, const MenuItem* items, int16_t start, bool column_major) {
  run = MenuRun{};
  run.menu = menu;
  run.items = items;
  run.rec = menu_table[menu];
  run.column_major = column_major;
  run.kind = run.rec->kind;
  run.count = menu_layout.count;
  run.rows = menu_layout.rows;
  run.cols = menu_layout.cols;
  run.cell_width = menu_layout.cell_width;
  run.page = static_cast<int16_t>(run.rows * run.cols);
  // The first page shown is the first one, counting from the top, that holds start.
  int across = column_major ? run.rows : run.cols;  // items per line (column)
  int shown = column_major ? run.cols : run.rows;   // lines (columns) on a page
  run.last_line = static_cast<int16_t>((run.count - 1) / across);
  int top = start / across - shown + 1;
  int asked = menu_layout.view_top;
  if (asked >= 0 && start / across >= asked && start / across < asked + shown) top = asked;
  run.top = static_cast<int16_t>(top > 0 ? top : 0);
  run.cur = start;
  run.redraw = MENU_REDRAW_FULL;
  find_interior(run);
}

// The page moved by one line (column): the rest of the page scrolls over, the new line
// is drawn, and the bar.
void scroll_page(const MenuRun& r, bool forward) {
  if (r.column_major) {
    win_scroll_region(r.menu, forward ? 2 : 3, r.cell_width, 0, 0,
                      static_cast<int16_t>(r.cols * r.cell_width - 1),
                      static_cast<int16_t>(r.rec->height - 1), r.rec->normal_attr);
    menu_run_draw_line(r, forward ? r.cols - 1 : 0);
  } else {
    win_scroll_region(r.menu, forward ? 0 : 1, 1, 0, 0, static_cast<int16_t>(r.rec->width - 1),
                      static_cast<int16_t>(r.rec->height - 1), r.rec->normal_attr);
    menu_run_draw_line(r, forward ? r.rows - 1 : 0);
  }
  menu_run_draw_bar(r);
}

// Every line (column) of the page and the bar; a list draws its page in one update.
void draw_page(const MenuRun& r) {
  if (!r.column_major) win_freeze(r.menu);
  int shown = r.column_major ? r.cols : r.rows;
  for (int line = 0; line < shown; ++line) menu_run_draw_line(r, line);
  menu_run_draw_bar(r);
  if (!r.column_major) win_thaw(r.menu, 1);
}

// Draws what run.redraw asks for.
void redraw(const MenuRun& r) {
  switch (r.redraw) {
    case MENU_REDRAW_FULL: draw_page(r); break;
    case MENU_REDRAW_FORWARD: scroll_page(r, true); break;
    case MENU_REDRAW_BACK: scroll_page(r, false); break;
    case MENU_REDRAW_BAR: menu_run_draw_bar(r); break;
    case MENU_REDRAW_NONE: break;
  }
}

// KEY_SCROLL_TO: nothing moves on a list of one line (column), and the hooks are not
// called; else the loop moves the bar and the page is drawn again.
void scroll_to(MenuRun& r, const MenuLoop& loop, int percent) {
  if (r.last_line == 0) {
    r.call_hooks = false;
    return;
  }
  r.redraw = MENU_REDRAW_FULL;
  loop.scroll_to(r, percent);
}

// The events both loops handle alike; every other one goes to the loop.
bool handle(MenuRun& r, const MenuLoop& loop, int16_t event, int16_t* result) {
  switch (event) {
    case MENU_KEY_ENTER: return menu_run_end(r, MENU_CHOSEN, result);
    case MENU_KEY_ESC: return menu_run_end(r, MENU_ESCAPE, result);
    case KEY_MENU_QUERY: menu_run_query(r); return false;
    default:
      if (menu_is_scroll_to(event)) {
        scroll_to(r, loop, menu_scroll_percent(event));
        return false;
      }
      return loop.handle(r, event, result);
  }
}

}  // namespace

void menu_bind(MenuKeyReader get_key, MenuPositionHook hook2, MenuPositionHook hook1) {
  bound_get_key = get_key;
  bound_hook2 = hook2;
  bound_hook1 = hook1;
}

int16_t menu_get_key() { return bound_get_key != nullptr ? bound_get_key() : MENU_KEY_ESC; }

int16_t menu_run_select(int16_t menu, const MenuItem* items, int16_t start, const MenuLoop& loop) {
  MenuRun run;
  begin(run, menu, items, start, loop.column_major);
  for (;;) {
    if (run.top < 0) run.top = 0;
    redraw(run);
    run.redraw = MENU_REDRAW_BAR;
    int16_t event = read_event();
    // A glyph or a paste is text, and a menu takes none; a list that passes its other
    // events on decides for itself.
    if (menu_key_is_text_only(event) && !run.rec->pass_other) {
      menu_bell();
      continue;
    }
    if (takes_bar_off(event)) menu_run_draw_normal(run);
    run.call_hooks = true;
    int16_t result = 0;
    if (handle(run, loop, event, &result)) return result;
    if (run.call_hooks) call_hooks(run);
  }
}

bool menu_run_selectable(const MenuRun& run, int index) {
  return index >= 0 && index < run.count && run.items[index].value != 0;
}

bool menu_run_has_text(const MenuRun& run, int index) {
  return index >= 0 && run.items[index].text != nullptr;
}

int16_t menu_run_line(const MenuRun& run, int index) {
  int across = run.column_major ? run.rows : run.cols;
  return static_cast<int16_t>(index / across - run.top);
}

void menu_run_draw(const MenuRun& run, int index, int16_t attr) {
  const uint8_t* own = run.rec->item_attrs;
  if (own != nullptr && attr == run.rec->normal_attr && index < run.count && own[index] != 0)
    attr = own[index];
  int across = run.column_major ? run.rows : run.cols;
  int16_t line = menu_run_line(run, index);
  int16_t place = static_cast<int16_t>(index % across);
  const char* text = index < run.count ? run.items[index].text : "";
  if (run.column_major) {
    menu_draw_item(run.menu, line, place, attr, text);
  } else {
    menu_draw_item(run.menu, place, line, attr, text);
  }
}

void menu_run_draw_bar(const MenuRun& run) { menu_run_draw(run, run.cur, run.rec->bar_attr); }

void menu_run_draw_normal(const MenuRun& run) {
  menu_run_draw(run, run.cur, run.rec->normal_attr);
}

void menu_run_draw_line(const MenuRun& run, int page_line) {
  int across = run.column_major ? run.rows : run.cols;
  for (int k = 0; k < across; ++k) {
    int index = (run.top + page_line) * across + k;
    menu_run_draw(run, index, index == run.cur ? run.rec->bar_attr : run.rec->normal_attr);
  }
}

void menu_run_request_scroll(MenuRun& run, MenuRedraw scroll) {
  run.redraw = run.redraw == MENU_REDRAW_BAR ? scroll : MENU_REDRAW_FULL;
}

int16_t menu_run_finish(MenuRun& run, int16_t status) {
  menu_status = status;
  run.rec->last = run.cur;
  run.rec->last_top = run.top;
  if (status == MENU_ESCAPE) return 0;
  return run.cur < run.count ? run.items[run.cur].value : 0;
}

bool menu_run_end(MenuRun& run, int16_t status, int16_t* result) {
  *result = menu_run_finish(run, status);
  return true;
}

void menu_run_query(MenuRun& run) {
  menu_status = run.cur < run.count ? run.cur : static_cast<int16_t>(run.count - 1);
  run.redraw = MENU_REDRAW_NONE;
  run.call_hooks = false;
}

int menu_run_hot_key(const MenuRun& run, int16_t event) {
  if (menu_key_is_text_only(event)) return -1;
  const uint16_t key = static_cast<uint16_t>(event);
  for (int i = 0; run.items[i].text != nullptr || run.items[i].value != 0; ++i) {
    uint16_t hot = run.items[i].hot_key;
    if (hot == 0) continue;
    if (hot >= 128 && hot != key) continue;
    if (hot == key || upper(hot) == upper(key & 0xFF)) return i;
  }
  return -1;
}

bool menu_run_mouse_inside(const MenuRun& run) {
  return menu_mouse_col >= run.left && menu_mouse_col <= run.right &&
         menu_mouse_row >= run.top_edge && menu_mouse_row <= run.bottom;
}

int menu_run_mouse_target(const MenuRun& run) {
  int16_t x = 0, y = 0;
  win_screen_to_cell(run.menu, menu_mouse_col, menu_mouse_row, &x, &y);
  int cell = x / run.cell_width;
  // The strip right of the last cell column holds no item.
  if (cell >= run.cols) return -1;
  int target = run.column_major ? (cell + run.top) * run.rows + y : (run.top + y) * run.cols + cell;
  return target < run.count ? target : -1;
}

void menu_run_mouse_pick(MenuRun& run) {
  run.redraw = MENU_REDRAW_NONE;
  int target = menu_run_mouse_target(run);
  if (target < 0) return;
  if (target != run.cur && menu_run_selectable(run, run.cur)) menu_run_draw_normal(run);
  run.cur = static_cast<int16_t>(target);
  if (menu_run_selectable(run, target) && menu_run_has_text(run, target)) menu_run_draw_bar(run);
}
