// Cell reads and writes of a window's buffer, positioned runs of cells, and the
// conversions between screen positions and buffer cells.
#include "screen/scr.h"
#include "screen/win.h"
#include "screen/win_internal.h"

static bool in_buffer(const Window* win, int16_t c, int16_t r) {
  return c >= 0 && r >= 0 && c < win->buf_width && r < win->buf_height;
}

static uint16_t make_cell(int16_t ch, int16_t attr) {
  return static_cast<uint16_t>((attr & 0xFF) << 8 | (ch & 0xFF));
}

// Writes (ch, attr) on the screen where buffer cell (c, r) shows, when it is in view and
// the window owns that screen cell.
static void show_cell(int16_t w, const Window* win, int c, int r, int16_t ch, int16_t attr) {
  if (!win_live(win)) return;
  if (c < win->view_col || c >= win->view_col + win->width) return;
  if (r < win->view_row || r >= win->view_row + win->height) return;
  int16_t t = win_inset(win);
  scr_cell_writer(w, static_cast<int16_t>(win->col + t + c - win->view_col),
                  static_cast<int16_t>(win->row + t + r - win->view_row), ch, attr);
}

void win_get_cell(int16_t w, int16_t c, int16_t r, int16_t* ch, int16_t* attr) {
  Window* win = win_existing(w);
  if (!win || !in_buffer(win, c, r)) return;
  uint16_t cell = win->buffer[r * win->buf_width + c];
  if (ch) *ch = static_cast<int16_t>(cell & 0xFF);
  if (attr) *attr = static_cast<int16_t>(cell >> 8);
}

void win_put_cell(int16_t w, int16_t c, int16_t r, int16_t ch, int16_t attr) {
  Window* win = win_existing(w);
  if (!win || !in_buffer(win, c, r)) return;
  show_cell(w, win, c, r, ch, attr);
  win->buffer[r * win->buf_width + c] = make_cell(ch, attr);
}

void win_put_char(int16_t w, int16_t c, int16_t r, int16_t ch) {
  Window* win = win_existing(w);
  if (win) win_put_cell(w, c, r, ch, win->attr);
}

// A run of len cells from (col, row), cut at the end of the buffer line; char_at(i) gives
// the character of cell i.
template <typename CharAt>
static void put_run(int16_t w, int16_t col, int16_t row, int16_t attr, int16_t len,
                    CharAt char_at) {
  Window* win = win_existing(w);
  if (!win || col < 0 || row < 0 || len <= 0) return;
  if (col >= win->buf_width || row >= win->buf_height) return;
  int end = col + len > win->buf_width ? win->buf_width : col + len;
  uint16_t* line = win->buffer + row * win->buf_width;
  for (int c = col; c < end; ++c) {
    int16_t ch = char_at(c - col);
    show_cell(w, win, c, row, ch, attr);
    line[c] = make_cell(ch, attr);
  }
}

void win_put_text_at(int16_t w, int16_t col, int16_t row, const char* text, int16_t attr,
                     int16_t len) {
  if (!text) return;
  put_run(w, col, row, attr, len,
          [text](int i) { return static_cast<int16_t>(static_cast<uint8_t>(text[i])); });
}

void win_fill_at(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr,
                 int16_t count) {
  put_run(w, col, row, attr, count, [ch](int) { return ch; });
}

void win_screen_to_cell(int16_t w, int16_t x, int16_t y, int16_t* col, int16_t* row) {
  Window* win = win_record(w);
  if (!win) return;
  int16_t f = win_inset(win);
  if (col) *col = static_cast<int16_t>(x - win->col - f + win->view_col);
  if (row) *row = static_cast<int16_t>(y - win->row - f + win->view_row);
}

void win_cell_to_screen(int16_t w, int16_t col, int16_t row, int16_t* x, int16_t* y) {
  Window* win = win_record(w);
  if (!win) return;
  int16_t f = win_inset(win);
  if (x) *x = static_cast<int16_t>(win->col + col + f - win->view_col);
  if (y) *y = static_cast<int16_t>(win->row + row + f - win->view_row);
}
