// The text cursor, the view that follows it, the cursor shape, freezing and thawing.
#include "screen/vid.h"
#include "screen/win.h"
#include "screen/win_internal.h"

// The hardware cursor follows the text cursor of the top window only.
static void place_hardware_cursor(int16_t w, const Window* win) {
  // A hidden, frozen or covered window keeps its text cursor in the record without disturbing the
  // one on the screen.
  if (!win_on_top(w) || !win_live(win)) return;
  int16_t t = win_inset(win);
  // A framed window at column 10 with text cursor 30 and view column 25 puts the cursor at 10 + 1
  // + 30 - 25 = 16.
  vid_set_cursor(static_cast<int16_t>(win->col + t + win->cur_col - win->view_col),
                 static_cast<int16_t>(win->row + t + win->cur_row - win->view_row));
}

// Scrolls the view so that (c, r) lies inside it; true when the view moved. Sideways the
// view jumps a quarter of its width beyond the cursor, vertically just far enough.
static bool follow_cursor(Window* win, int16_t c, int16_t r) {
  bool changed = false;
  int16_t q = static_cast<int16_t>(win->width / 4);
  if (win->view_col > c) {
    // With width 40, q is 10: moving to column 50 from a view at 60 puts the view at 40. Columns
    // up to q give 0.
    win->view_col = c > q ? static_cast<int16_t>(c - q) : 0;
    changed = true;
  } else if (win->view_col + win->width <= c) {
    // With width 40 and a view at 0, column 85 asks for 85 + 10 - 40 = 55. In a 90-column buffer
    // that would pass the end, so the view stops at 50.
    win->view_col = static_cast<int16_t>(c + q - win->width);
    if (win->view_col + win->width >= win->buf_width) {
      win->view_col = static_cast<int16_t>(win->buf_width - win->width);
    }
    changed = true;
  }
  if (win->view_row > r) {
    win->view_row = r;
    changed = true;
  } else if (win->view_row + win->height <= r) {
    win->view_row = static_cast<int16_t>(r - win->height + 1);
    changed = true;
  }
  return changed;
}

void win_goto(int16_t w, int16_t c, int16_t r) {
  Window* win = win_existing(w);
  if (!win) return;
  if (c >= win->buf_width || r >= win->buf_height || c < -1 || r < -1) return;
  // A -1 in either place discards the other value too. The text cursor stays, and the call just
  // brings the view and hardware cursor back in step with it.
  if (c == -1 || r == -1) {
    c = win->cur_col;
    r = win->cur_row;
  } else {
    win->cur_col = c;
    win->cur_row = r;
  }
  // follow_cursor must be tested first, since it updates the view even for a hidden or frozen
  // window; only the redraw depends on win_live.
  if (follow_cursor(win, c, r) && win_live(win)) win_draw_content_with(w, WIN_OPT_FOLLOW);
  place_hardware_cursor(w, win);
}

void win_get_cursor(int16_t w, int16_t* c, int16_t* r) {
  Window* win = win_record(w);
  if (!win) return;
  if (c) *c = win->cur_col;
  if (r) *r = win->cur_row;
}

void win_set_view(int16_t w, int16_t c, int16_t r) {
  Window* win = win_existing(w);
  if (!win) return;
  // Negative values also go to the far edge: with a 100-column buffer and width 40, both -1 and 70
  // become 60.
  if (c > win->buf_width - win->width || c < 0) {
    c = static_cast<int16_t>(win->buf_width - win->width);
  }
  if (r > win->buf_height - win->height || r < 0) {
    r = static_cast<int16_t>(win->buf_height - win->height);
  }
  // Moving the text cursor to the view's corner keeps a later win_goto from scrolling the view
  // back.
  win->cur_col = c;
  win->cur_row = r;
  if (c != win->view_col || r != win->view_row) {
    win->view_col = c;
    win->view_row = r;
    if (win_live(win)) win_draw_content_with(w, WIN_OPT_FOLLOW);
  }
  place_hardware_cursor(w, win);
}

void win_cursor(int16_t w, int16_t op, int16_t* start, int16_t* end) {
  Window* win = win_record(w);
  if (!win) return;
  bool on_top = win_on_top(w) && win_live(win);
  switch (op) {
    case 0:
      // Only this bit changes, so op 3 can restore the shape by clearing it: 6 becomes 0x26 and
      // then 6 again.
      win->cursor_top = static_cast<int16_t>(win->cursor_top | 0x20);
      if (on_top) vid_cursor_shape(0, nullptr, nullptr);
      break;
    case 1:
      if (start && *start >= 0) win->cursor_top = *start;
      if (end && *end >= 0) win->cursor_bottom = *end;
      if (on_top) vid_cursor_shape(1, &win->cursor_top, &win->cursor_bottom);
      break;
    case 2:
      if (start) *start = win->cursor_top;
      if (end) *end = win->cursor_bottom;
      break;
    case 3:
      win->cursor_top = static_cast<int16_t>(win->cursor_top & ~0x20);
      if (on_top) vid_cursor_shape(1, &win->cursor_top, &win->cursor_bottom);
      win_goto(w, -1, -1);
      break;
    default:
      break;
  }
}

void win_freeze(int16_t w) {
  if (Window* win = win_record(w)) win->frozen = 1;
}

void win_thaw(int16_t w, int16_t how) {
  Window* win = win_existing(w);
  if (!win) return;
  // Must be cleared before any redraw, because placing the hardware cursor requires a live window.
  win->frozen = 0;
  if (how == 2 || win->hidden) return;
  if (how == 0) {
    int16_t f = win_frame_size(win);
    win_recompose(win_options[WIN_OPT_DRAW], win->col, win->row,
                  static_cast<int16_t>(win->width + f), static_cast<int16_t>(win->height + f),
                  w);
  } else if (how == 1) {
    win_draw_content(w);
  } else if (how == 3) {
    win_draw_frame(w);
  }
  win_goto(w, -1, -1);
}
