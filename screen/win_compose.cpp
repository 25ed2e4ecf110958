// Composing the screen from the stacking order, and drawing a window's contents.
#include <cstring>

#include "screen/scr.h"
#include "screen/win.h"
#include "screen/win_internal.h"

namespace {

// Screen cells, held in int so that sums of 16-bit positions and sizes don't wrap.
struct Rect {
  int col, row, width, height;
  int right() const { return col + width; }    // exclusive
  int bottom() const { return row + height; }  // exclusive
};

int max_int(int a, int b) { return a > b ? a : b; }
int min_int(int a, int b) { return a < b ? a : b; }

// The frame size f counts both sides together, while win_inset in interior_rect is the offset on
// one side only.
Rect outer_rect(const Window* win) {
  int f = win_frame_size(win);
  return {win->col, win->row, win->width + f, win->height + f};
}

Rect interior_rect(const Window* win) {
  int t = win_inset(win);
  return {win->col + t, win->row + t, win->width, win->height};
}

// The part of `a` inside `b` and the screen; width or height 0 when none.
Rect clip(const Rect& a, const Rect& b) {
  int left = max_int(max_int(a.col, b.col), 0);
  int top = max_int(max_int(a.row, b.row), 0);
  int right = min_int(min_int(a.right(), b.right()), scr_cols);
  int bottom = min_int(min_int(a.bottom(), b.bottom()), scr_rows);
  // With 80 screen columns, column 70 and width 20 leave left 70, right 80 and width 10. Disjoint
  // rectangles give a negative difference, which becomes 0.
  return {left, top, max_int(right - left, 0), max_int(bottom - top, 0)};
}

// Frames are clipped only to R, which may itself reach past the screen, so the bounds are checked
// here for each cell.
void paint(int16_t w, int c, int r, uint16_t cell) {
  if (c < 0 || r < 0 || c >= scr_cols || r >= scr_rows) return;
  int i = r * scr_cols + c;
  scr_shadow[i] = cell;
  scr_owner_map[i] = static_cast<uint8_t>(w);
}

// The visible buffer cells of o inside R, with o as their owner.
void paint_interior(int16_t w, const Window* o, const Rect& R) {
  Rect in = interior_rect(o);
  Rect part = clip(in, R);
  if (part.width == 0 || part.height == 0) return;
  for (int r = part.row; r < part.bottom(); ++r) {
    // The clipped part may begin inside the interior: with view_row 5 and the interior starting at
    // screen row 3, screen row 7 shows buffer row 9.
    int buf_row = o->view_row + (r - in.row);
    int buf_col = o->view_col + (part.col - in.col);
    const uint16_t* src = o->buffer + buf_row * o->buf_width + buf_col;
    int i = r * scr_cols + part.col;
    std::memcpy(&scr_shadow[i], src, static_cast<size_t>(part.width) * 2);
    std::memset(&scr_owner_map[i], w, static_cast<size_t>(part.width));
  }
}

void paint_frame_row(int16_t w, const Window* o, const Rect& R, int r, const uint16_t* line) {
  if (r < R.row || r >= R.bottom() || !line) return;
  int first = max_int(o->col, R.col);
  int last = min_int(o->col + o->width + 2, R.right());
  for (int c = first; c < last; ++c) paint(w, c, r, line[c - o->col]);
}

void paint_frame_column(int16_t w, const Window* o, const Rect& R, int c, uint8_t ch) {
  if (c < R.col || c >= R.right()) return;
  // The corner cells belong to the top and bottom lines, so the sides run only from row + 1 to row
  // + height.
  int first = max_int(o->row + 1, R.row);
  int last = min_int(o->row + o->height + 1, R.bottom());
  uint16_t cell = static_cast<uint16_t>((o->frame_attr & 0xFF) << 8 | ch);
  for (int r = first; r < last; ++r) paint(w, c, r, cell);
}

void paint_frame(int16_t w, const Window* o, const Rect& R) {
  paint_frame_row(w, o, R, o->row, o->top_line);
  paint_frame_column(w, o, R, o->col, o->frame[3]);
  paint_frame_column(w, o, R, o->col + o->width + 1, o->frame[4]);
  paint_frame_row(w, o, R, o->row + o->height + 1, o->bottom_line);
}

// Whether o's outer rectangle may reach R (touching counts).
bool reaches(const Window* o, const Rect& R) {
  int f = win_frame_size(o);
  // A window that merely touches R does no harm, since the clipping in the paint functions then
  // leaves no cells.
  return !(o->col > R.right() || o->col + o->width + f < R.col || o->row > R.bottom() ||
           o->row + o->height + f < R.row);
}

// Position of `from` on the stacking list; the terminator (the background's place) when
// it is 0 or not on the list.
int start_position(int16_t from) {
  // Stopping at WIN_MAX - 1 keeps the result a valid index even if neither value is found.
  int k = 0;
  while (k < WIN_MAX - 1 && win_stack[k] != from && win_stack[k] != 0) ++k;
  return k;
}

}  // namespace

void win_recompose(int16_t effect, int16_t col, int16_t row, int16_t width, int16_t height,
                   int16_t from) {
  if (!win_table || !scr_shadow) return;
  Rect R{col, row, width, height};
  // Position 0 is the top, so painting runs from the bottom upwards and each higher window
  // overwrites cells and owners of those below. The topmost window at a cell thus ends up owning
  // it.
  for (int k = start_position(from); k >= 0; --k) {
    int16_t w = win_stack[k];
    const Window* o = win_table[w];
    if (!o->buffer || !reaches(o, R)) continue;
    paint_interior(w, o, R);
    if (o->frame[0]) paint_frame(w, o, R);
  }
  // Shown once, after all layers are painted, so covered layers don't flash up.
  scr_show_rect_effect(effect, col, row, width, height);
}

namespace {

bool contains(const Rect& U, const Rect& I) {
  return U.col <= I.col && U.row <= I.row && U.right() >= I.right() &&
         U.bottom() >= I.bottom();
}

bool in_span(int v, int start, int end) { return v >= start && v < end; }

// Each axis on its own: may report an overlap that is not there, never misses one.
bool may_overlap(const Rect& U, const Rect& I) {
  return in_span(U.col, I.col, I.right()) || in_span(U.right(), I.col, I.right()) ||
         in_span(U.row, I.row, I.bottom()) || in_span(U.bottom(), I.row, I.bottom());
}

}  // namespace

void win_draw_content(int16_t w) {
  Window* win = win_record(w);
  if (!win || !win->buffer || !scr_shadow) return;
  Rect I = interior_rect(win);
  bool partial = false;
  if (!win_on_top(w)) {
    int p = 0;
    while (p < WIN_MAX && win_stack[p] != w && win_stack[p] != 0) ++p;
    // Only windows above w matter. The loop goes on once partial is set, because a higher window
    // may still cover the interior completely. Two windows that cover it only jointly just count
    // as partial.
    for (int k = p - 1; k >= 0; --k) {
      Rect U = outer_rect(win_table[win_stack[k]]);
      if (contains(U, I)) return;  // covered completely: nothing to draw or show
      if (!partial) partial = may_overlap(U, I);
    }
  }
  Rect on_screen = clip(I, Rect{0, 0, scr_cols, scr_rows});
  for (int r = on_screen.row; r < on_screen.bottom(); ++r) {
    int i = r * scr_cols + on_screen.col;
    const uint16_t* src = win->buffer + (win->view_row + r - I.row) * win->buf_width +
                          win->view_col + (on_screen.col - I.col);
    auto count = static_cast<int16_t>(on_screen.width);
    // Under a possible overlap the owner map decides cell by cell, so a false alarm from
    // may_overlap costs time but not correctness. Otherwise whole rows are copied.
    if (partial) {
      scr_copy_owned(w, &scr_owner_map[i], &scr_shadow[i], src, count);
    } else {
      std::memcpy(&scr_shadow[i], src, static_cast<size_t>(count) * 2);
    }
  }
  scr_show_rect_effect(win_options[WIN_OPT_DRAW], win->col + win_inset(win),
                       win->row + win_inset(win), win->width, win->height);
}

// win_draw_content takes its effect from the option table, so the draw option is replaced for this
// one call and restored afterwards.
void win_draw_content_with(int16_t w, int16_t effect_option) {
  int16_t saved = win_borrow_option(WIN_OPT_DRAW, effect_option);
  win_draw_content(w);
  win_options[WIN_OPT_DRAW] = saved;
}
