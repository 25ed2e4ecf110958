// Scrolling and clearing rectangles of a window's buffer.
#include <cstring>

#include "screen/scr.h"
#include "screen/win.h"
#include "screen/win_internal.h"

namespace {

// Corners are absolute buffer cells and both ends belong to the region, so left 2 and right 5 give
// a width of 4.
struct Region {
  uint16_t* buffer;
  int stride;  // buf_width
  int left, top, right, bottom;  // inclusive
  uint16_t* at(int c, int r) const { return buffer + r * stride + c; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

void blank_rows(const Region& g, int first, int last, uint16_t blank) {
  for (int r = first; r <= last; ++r) {
    scr_fill_cells(g.at(g.left, r), blank, static_cast<int16_t>(g.width()));
  }
}

void blank_columns(const Region& g, int first, int last, uint16_t blank) {
  for (int r = g.top; r <= g.bottom; ++r) {
    scr_fill_cells(g.at(first, r), blank, static_cast<int16_t>(last - first + 1));
  }
}

// Needs 0 < n < height; win_scroll_region blanks the region itself for other counts. With rows 2
// to 6 and n = 2, three rows survive: 4 to 6 move to 2 to 4, then rows 5 and 6 are blanked.
void scroll_up(const Region& g, int n, uint16_t blank) {
  int moved = g.height() - n;
  if (g.width() == g.stride) {
    // Full-width rows are contiguous: one block move.
    std::memmove(g.at(0, g.top), g.at(0, g.top + n),
                 static_cast<size_t>(moved) * g.stride * 2);
  } else {
    // Going from the top down reads each row r + n before a later step overwrites it.
    for (int r = g.top; r < g.top + moved; ++r) {
      std::memmove(g.at(g.left, r), g.at(g.left, r + n), static_cast<size_t>(g.width()) * 2);
    }
  }
  blank_rows(g, g.bottom - n + 1, g.bottom, blank);
}

void scroll_down(const Region& g, int n, uint16_t blank) {
  // Bottom up, because here the source row r - n lies above and must be copied before it becomes a
  // target.
  for (int r = g.bottom; r >= g.top + n; --r) {
    std::memmove(g.at(g.left, r), g.at(g.left, r - n), static_cast<size_t>(g.width()) * 2);
  }
  blank_rows(g, g.top, g.top + n - 1, blank);
}

void scroll_left(const Region& g, int n, uint16_t blank) {
  size_t bytes = static_cast<size_t>(g.width() - n) * 2;
  // Source and target overlap within the row, so this must stay memmove.
  for (int r = g.top; r <= g.bottom; ++r) std::memmove(g.at(g.left, r), g.at(g.left + n, r), bytes);
  blank_columns(g, g.right - n + 1, g.right, blank);
}

void scroll_right(const Region& g, int n, uint16_t blank) {
  size_t bytes = static_cast<size_t>(g.width() - n) * 2;
  for (int r = g.top; r <= g.bottom; ++r) std::memmove(g.at(g.left + n, r), g.at(g.left, r), bytes);
  blank_columns(g, g.left, g.left + n - 1, blank);
}

bool valid_request(const Window* win, int16_t dir, int16_t n, int16_t left, int16_t top,
                   int16_t right, int16_t bottom) {
  if (n < 0 || dir < 0 || dir > 3) return false;
  // n may exceed the region but not the buffer in the scroll direction; win_scroll_region turns
  // such a count into a full blank.
  if ((dir == 0 || dir == 1) && n > win->buf_height) return false;
  if ((dir == 2 || dir == 3) && n > win->buf_width) return false;
  return left >= 0 && top >= 0 && right >= left && bottom >= top &&
         right < win->buf_width && bottom < win->buf_height;
}

}  // namespace

void win_scroll_region(int16_t w, int16_t dir, int16_t n, int16_t left, int16_t top,
                       int16_t right, int16_t bottom, int16_t attr) {
  Window* win = win_existing(w);
  if (!win || !valid_request(win, dir, n, left, top, right, bottom)) return;
  // Attribute in the high byte, space in the low one: attr 07h gives 0720h.
  uint16_t blank = static_cast<uint16_t>((attr & 0xFF) << 8 | 0x20);
  Region g{win->buffer, win->buf_width, left, top, right, bottom};
  int extent = dir <= 1 ? g.height() : g.width();
  if (n == 0 || n >= extent) {
    // Nothing of the region survives: it is all blank.
    blank_rows(g, g.top, g.bottom, blank);
  } else if (dir == 0) {
    scroll_up(g, n, blank);
  } else if (dir == 1) {
    scroll_down(g, n, blank);
  } else if (dir == 2) {
    scroll_left(g, n, blank);
  } else {
    scroll_right(g, n, blank);
  }
  if (win_live(win)) win_draw_content_with(w, WIN_OPT_SCROLL);
}

void win_clear(int16_t w) {
  Window* win = win_existing(w);
  if (!win) return;
  // win_scroll_region redraws with the scroll effect, so the clear effect takes its slot for that
  // one call and must be put back afterwards.
  int16_t saved = win_borrow_option(WIN_OPT_SCROLL, WIN_OPT_CLEAR);
  win_scroll_region(w, 0, 0, 0, 0, static_cast<int16_t>(win->buf_width - 1),
                    static_cast<int16_t>(win->buf_height - 1), win->attr);
  win_options[WIN_OPT_SCROLL] = saved;
  win_goto(w, 0, 0);
}

void win_insert_line(int16_t w, int16_t r) {
  Window* win = win_existing(w);
  if (!win) return;
  // Rows from r on move down one and the bottom row is lost. If r is the last row, n equals the
  // extent and that row is just blanked; an r outside the buffer changes nothing.
  win_scroll_region(w, 1, 1, 0, r, static_cast<int16_t>(win->buf_width - 1),
                    static_cast<int16_t>(win->buf_height - 1), win->attr);
}

void win_delete_line(int16_t w, int16_t r) {
  Window* win = win_existing(w);
  if (!win) return;
  // Rows below r move up one, and a blank row in the window's own attribute enters at the bottom.
  win_scroll_region(w, 0, 1, 0, r, static_cast<int16_t>(win->buf_width - 1),
                    static_cast<int16_t>(win->buf_height - 1), win->attr);
}
