// A window of lines read, and scrolled when they are more than fit, until a key closes it.
#include "menu/menu_pager.h"

#include <algorithm>
#include <cstring>

#include "menu/menu.h"
#include "menu/menu_keycodes.h"
#include "menu/menu_sight.h"
#include "screen/scr.h"
#include "screen/win.h"
#include "screen/wintable.h"

namespace {

struct Page {
  int16_t win;
  const char* const* lines;
  int count;
  int16_t width, rows;
  int top;
};

void draw(const Page& p) {
  win_clear(p.win);
  int16_t attr = 0, frame_attr = 0;
  win_get_attrs(p.win, &attr, &frame_attr);
  for (int r = 0; r < p.rows && p.top + r < p.count; ++r) {
    const char* line = p.lines[p.top + r];
    int16_t n = static_cast<int16_t>(std::min<size_t>(std::strlen(line), p.width - 2));
    win_put_text_at(p.win, 1, static_cast<int16_t>(r), line, attr, n);
  }
}

// The new first line for a key that scrolls, or -1 for a key that closes the window.
int scrolled(const Page& p, int16_t key) {
  int last = p.count - p.rows;
  if (last <= 0) return -1;
  switch (key) {
    case MENU_KEY_UP: return std::max(p.top - 1, 0);
    case MENU_KEY_DOWN: return std::min(p.top + 1, last);
    case MENU_KEY_PGUP: return std::max(p.top - p.rows, 0);
    case MENU_KEY_PGDN: return std::min(p.top + p.rows, last);
    case MENU_KEY_HOME: return 0;
    case MENU_KEY_END: return last;
    default: return -1;
  }
}

int16_t widest(const char* const* lines, int count) {
  size_t n = 0;
  for (int i = 0; i < count; ++i) n = std::max(n, std::strlen(lines[i]));
  return static_cast<int16_t>(std::min<size_t>(n + 2, MENU_PAGER_WIDTH));
}

}  // namespace

int16_t menu_pager_create(int16_t attr) {
  int16_t w = win_create(0, 0, MENU_PAGER_WIDTH, MENU_PAGER_ROWS, attr, attr);
  if (w > 0) win_cursor(w, 0);
  return w;
}

void menu_pager(int16_t win, const char* title, const char* const* lines, int count) {
  if (win < 1 || count <= 0) return;
  Page p{win, lines, count, 0, 0, 0};
  p.rows = static_cast<int16_t>(std::min<int>(count, MENU_PAGER_ROWS));
  const char* foot = count > p.rows ? " \x18\x19 PgUp PgDn scroll  any other key closes "
                                    : " any key closes ";
  // As wide as the longest line, and room for the title and the foot in the frame.
  size_t frame_text = std::max(std::strlen(foot), title != nullptr ? std::strlen(title) : 0);
  p.width = std::max<int16_t>(widest(lines, count), static_cast<int16_t>(frame_text + 2));
  p.width = std::min(p.width, MENU_PAGER_WIDTH);
  win_reshape(win, static_cast<int16_t>((scr_cols - p.width - 2) / 2),
              static_cast<int16_t>((menu_rows_in_sight() - p.rows - 2) / 2), p.width, p.rows,
              nullptr);
  win_set_title(win, title != nullptr ? title : "");
  win_set_footer(win, foot);
  draw(p);
  win_show(win);
  for (;;) {
    int16_t key = menu_get_key();
    // A click closes on its release, so that the release does not act on what is below.
    if (key == KEY_MOUSE_DOWN) continue;
    int top = scrolled(p, key);
    if (top < 0) break;
    if (top != p.top) {
      p.top = top;
      draw(p);
    }
  }
  win_hide(win);
}
