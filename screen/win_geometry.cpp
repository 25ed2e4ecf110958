// Moving, resizing and reshaping windows.
#include <cstdint>

#include "screen/scr.h"
#include "screen/win.h"
#include "screen/win_internal.h"

static int16_t min16(int a, int b) { return static_cast<int16_t>(a < b ? a : b); }
static int16_t max16(int a, int b) { return static_cast<int16_t>(a > b ? a : b); }

// Keeps the view inside the buffer after the interior changed size.
static void keep_view_inside(Window* win) {
  if (win->view_col + win->width > win->buf_width) {
    win->view_col = static_cast<int16_t>(win->buf_width - win->width);
  }
  if (win->view_row + win->height > win->buf_height) {
    win->view_row = static_cast<int16_t>(win->buf_height - win->height);
  }
}

// Clamps (col, row) so the W x H rectangle lies on the screen; the number of clamps.
static int clamp_to_screen(int16_t& col, int16_t& row, int16_t W, int16_t H) {
  int clamps = 0;
  if (col + W > scr_cols) {
    col = static_cast<int16_t>(scr_cols - W);
    ++clamps;
  }
  if (row + H > scr_rows) {
    row = static_cast<int16_t>(scr_rows - H);
    ++clamps;
  }
  if (col < 0) {
    col = 0;
    ++clamps;
  }
  if (row < 0) {
    row = 0;
    ++clamps;
  }
  return clamps;
}

void win_move(int16_t w, int16_t col, int16_t row) {
  Window* win = win_existing(w);
  if (w <= 0 || !win) return;
  int16_t f = win_frame_size(win);
  int16_t W = static_cast<int16_t>(win->width + f);
  int16_t H = static_cast<int16_t>(win->height + f);
  if (clamp_to_screen(col, row, W, H) > 2) return;
  int16_t old_col = win->col;
  int16_t old_row = win->row;
  int16_t u_col = min16(old_col, col);
  int16_t u_row = min16(old_row, row);
  int16_t u_width = static_cast<int16_t>(max16(old_col, col) + W - u_col);
  int16_t u_height = static_cast<int16_t>(max16(old_row, row) + H - u_row);
  win->col = col;
  win->row = row;
  if (win->hidden) return;
  int16_t effect = win_options[WIN_OPT_MOVE];
  // Far apart: two small repaints cost less than their large bounding rectangle.
  if (int32_t{u_width} * u_height > int32_t{4} * W * H) {
    win_recompose(effect, col, row, W, H, 0);
    win_recompose(effect, old_col, old_row, W, H, 0);
  } else {
    win_recompose(effect, u_col, u_row, u_width, u_height, 0);
  }
  win_goto(w, -1, -1);
}

void win_resize(int16_t w, int16_t width, int16_t height) {
  Window* win = win_existing(w);
  if (w <= 0 || !win || !win->resizable) return;
  width = min16(width, win->buf_width);
  height = min16(height, win->buf_height);
  int16_t f = win_frame_size(win);
  // A window keeps at least one interior cell: the view and the cursor need one.
  if (width < 1 || height < 1) return;
  if (win->col + width + f > scr_cols || win->row + height + f > scr_rows) return;
  int16_t old_width = win->width;
  int16_t old_height = win->height;
  win->width = width;
  win->height = height;
  win_rebuild_frame_lines(win);
  keep_view_inside(win);
  if (win->hidden) return;
  // Only a window that grew may repaint from itself: nothing under it was uncovered.
  int16_t from = width < old_width || height <= old_height ? 0 : w;
  win_recompose(win_options[WIN_OPT_RESIZE], win->col, win->row,
                static_cast<int16_t>(max16(old_width, width) + f),
                static_cast<int16_t>(max16(old_height, height) + f), from);
  win_goto(w, -1, -1);
}

void win_reshape(int16_t w, int16_t col, int16_t row, int16_t width, int16_t height,
                 const char* frame) {
  Window* win = win_existing(w);
  if (w < 1 || !win) return;
  const char* new_frame = frame ? frame : reinterpret_cast<const char*>(win->frame);
  uint8_t chars[WIN_FRAME_LEN];
  win_copy_frame(chars, new_frame);
  int16_t f = chars[0] ? 2 : 0;
  if (col < 0 || row < 0 || width < 1 || height < 1) return;
  if (col + width + f > scr_cols || row + height + f > scr_rows) return;
  // The frame lines and the view are only as wide as the buffer.
  if (width > win->buf_width || height > win->buf_height) return;
  win->col = col;
  win->row = row;
  win->width = width;
  win->height = height;
  for (int i = 0; i < WIN_FRAME_LEN; ++i) win->frame[i] = chars[i];
  keep_view_inside(win);
  win_rebuild_frame_lines(win);
  if (win->hidden) return;
  win_recompose(win_options[WIN_OPT_RESHAPE], 0, 0, scr_cols, scr_rows, 0);
  win_goto(w, -1, -1);
}
