// Creating, opening and deleting windows; output mode; screen capture.
#include <cstdlib>
#include <cstring>

#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"
#include "screen/win_internal.h"

// Builds windows in a fixed table: a request is checked against the screen, a slot is found, its
// record is reset and its memory allocated, and only then are the output mode and frame set. A
// slot counts as free while its buffer is null, so a successful allocation claims it and deletion
// releases it by nulling that pointer. New windows start hidden; the open variants also show them,
// lending the open effect to the show option for that one call. Slot 0 is not handed out, which
// leaves 0 free to mean failure.
static int16_t free_slot() {
  for (int16_t i = 1; i < WIN_MAX; ++i) {
    if (!win_table[i]->buffer) return i;
  }
  return 0;
}

// With a frame, f is 2, one cell for each side: on an 80 x 25 screen a framed window at (0, 0) can
// have at most 78 x 23 interior cells.
static bool fits(int16_t col, int16_t row, int16_t width, int16_t height, int16_t f) {
  return col >= 0 && row >= 0 && col + width + f <= scr_cols && row + height + f <= scr_rows;
}

// The fields of a fresh window; the escape buffer stays with the slot.
static void fill_record(Window* win, int16_t col, int16_t row, int16_t width,
                        int16_t height, int16_t attr, int16_t buf_width,
                        int16_t buf_height, bool resizable) {
  // Clearing the record would lose the pointer to the escape buffer, which win_set_output_mode
  // allocates once per slot and then reuses.
  char* esc_buf = win->esc_buf;
  std::memset(win, 0, sizeof(Window));
  win->esc_buf = esc_buf;
  win->col = col;
  win->row = row;
  win->width = width;
  win->height = height;
  win->buf_width = buf_width;
  win->buf_height = buf_height;
  win->attr = attr;
  win->resizable = resizable ? 1 : 0;
  // Being hidden makes the win_set_frame call in create return before it draws anything.
  win->hidden = 1;
  win->dim_ok = win->wrap = win->lf_cr = win->overwrite = 1;
  win->bell = 1;
  win->cursor_top = win_table[0]->cursor_top;
  win->cursor_bottom = win_table[0]->cursor_bottom;
  win->title = win->footer = "";
}

// Frame lines and buffer; false (nothing kept) when memory is short.
static bool allocate_window(Window* win) {
  // Two extra cells hold the corners, at two bytes a cell: a 20-column buffer needs 44 bytes.
  // Sizing by the buffer rather than the view lets win_resize and win_reshape widen the view
  // without reallocating.
  size_t line_bytes = static_cast<size_t>(win->buf_width + 2) * 2;
  win->top_line = static_cast<uint16_t*>(win_alloc(line_bytes));
  win->bottom_line = static_cast<uint16_t*>(win_alloc(line_bytes));
  size_t cells = static_cast<size_t>(win->buf_width) * win->buf_height;
  win->buffer = static_cast<uint16_t*>(win_alloc(cells * 2));
  if (win->top_line && win->bottom_line && win->buffer) {
    // Blank cells have character 0 and the attribute in the high byte, so attribute 0x07 gives
    // 0x0700.
    scr_fill_cells(win->buffer, static_cast<uint16_t>((win->attr & 0xFF) << 8),
                   static_cast<int16_t>(cells));
    return true;
  }
  // Freeing null does nothing, so this works whichever of the three allocations failed. Nulling
  // the buffer afterwards keeps the slot free.
  std::free(win->top_line);
  std::free(win->bottom_line);
  std::free(win->buffer);
  win->top_line = win->bottom_line = win->buffer = nullptr;
  return false;
}

static int16_t create(int16_t col, int16_t row, int16_t width, int16_t height, int16_t attr,
                      int16_t frame_attr, int16_t buf_width, int16_t buf_height,
                      bool resizable) {
  if (!win_table) return 0;
  int16_t f = win_default_frame[0] && frame_attr != 0 ? 2 : 0;
  if (width < 1 || height < 1 || !fits(col, row, width, height, f)) return 0;
  // The view must lie inside the buffer, and the buffer inside the screen's size.
  if (buf_width < width || buf_height < height) return 0;
  if (buf_width > scr_cols || buf_height > scr_rows) return 0;
  int16_t w = free_slot();
  if (w == 0) return 0;
  Window* win = win_table[w];
  fill_record(win, col, row, width, height, attr, buf_width, buf_height, resizable);
  if (!allocate_window(win)) return 0;
  win_set_output_mode(w, 0);
  // The attribute must be stored before win_set_frame, which bakes it into the prepared frame
  // lines. That call also needs the buffer to exist, or it returns without setting anything.
  win->frame_attr = frame_attr;
  // Stays an empty string when frame_attr is 0, which gives a window without a frame.
  char frame[WIN_FRAME_LEN + 1] = {0};
  if (frame_attr != 0) std::memcpy(frame, win_default_frame, WIN_FRAME_LEN);
  win_set_frame(w, frame);
  return w;
}

int16_t win_create(int16_t col, int16_t row, int16_t width, int16_t height, int16_t attr,
                   int16_t frame_attr) {
  return create(col, row, width, height, attr, frame_attr, width, height, false);
}

int16_t win_create_virtual(int16_t col, int16_t row, int16_t width, int16_t height,
                           int16_t attr, int16_t frame_attr, int16_t buf_width,
                           int16_t buf_height) {
  // The final true marks the window resizable; win_resize ignores windows made by win_create.
  return create(col, row, width, height, attr, frame_attr, buf_width, buf_height, true);
}

static int16_t show_opened(int16_t w) {
  if (w == 0) return 0;
  int16_t saved = win_borrow_option(WIN_OPT_SHOW, WIN_OPT_OPEN);
  win_show(w);
  win_options[WIN_OPT_SHOW] = saved;
  return w;
}

int16_t win_open(int16_t col, int16_t row, int16_t width, int16_t height, int16_t attr,
                 int16_t frame_attr) {
  return show_opened(win_create(col, row, width, height, attr, frame_attr));
}

int16_t win_open_virtual(int16_t col, int16_t row, int16_t width, int16_t height,
                         int16_t attr, int16_t frame_attr, int16_t buf_width,
                         int16_t buf_height) {
  return show_opened(
      win_create_virtual(col, row, width, height, attr, frame_attr, buf_width, buf_height));
}

void win_delete(int16_t w) {
  Window* win = win_existing(w);
  if (w <= 0 || !win) return;
  int16_t saved = win_borrow_option(WIN_OPT_HIDE, WIN_OPT_CLOSE);
  // Hiding comes first, while the record still has its buffer and frame lines.
  win_hide(w);
  win_options[WIN_OPT_HIDE] = saved;
  std::free(win->buffer);
  std::free(win->top_line);
  std::free(win->bottom_line);
  win->buffer = win->top_line = win->bottom_line = nullptr;
}

void win_delete_all() {
  while (win_stack && win_stack[0] != 0) {
    int16_t top = win_stack[0];
    win_delete(top);
    if (win_stack[0] == top) break;  // not a live window: nothing more can be done
  }
}

int16_t win_set_output_mode(int16_t w, int16_t mode) {
  Window* win = win_record(w);
  if (!win) return -1;
  int16_t old = win->output_mode;
  win->output_mode = mode;
  if (mode == 0) {
    win->output = win_tty_putc;
  } else if (mode == 1) {
    // Allocated on the first switch to mode 1 and kept for later ones. If that fails the window
    // falls back to mode 0, and the return value is still the old mode, so it does not reveal the
    // failure.
    if (!win->esc_buf) win->esc_buf = static_cast<char*>(win_alloc(WIN_ESC_BUF_SIZE));
    if (win->esc_buf) {
      win->output = win_ansi_putc;
    } else {
      win->output_mode = 0;
      win->output = win_tty_putc;
    }
  }
  return old;
}

void win_capture_screen(int16_t w) {
  Window* win = win_existing(w);
  // The sizes must match exactly, because the copy below moves a whole screen of cells into the
  // buffer.
  if (!win || !scr_shadow || win->buf_width != scr_cols || win->buf_height != scr_rows) {
    return;
  }
  size_t bytes = static_cast<size_t>(scr_cells) * 2;
  uint16_t* saved = static_cast<uint16_t*>(win_alloc(bytes));
  if (!saved) return;
  std::memcpy(saved, scr_shadow, bytes);
  vid_get_cursor(&win->cur_col, &win->cur_row);
  // The shadow is only borrowed as the landing place for the screen's rows; its own contents were
  // saved above and go back once the buffer has its copy.
  scr_copy_rows(scr_shadow, scr_video, 0, scr_rows);
  std::memcpy(win->buffer, scr_shadow, bytes);
  std::memcpy(scr_shadow, saved, bytes);
  std::free(saved);
}
