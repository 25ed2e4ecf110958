// Teletype output of a window, and its output flags.
#include "pc/pctime.h"
#include "screen/scr.h"
#include "screen/win.h"
#include "screen/win_internal.h"

namespace {

constexpr unsigned BELL_HZ = 1000;
constexpr int32_t BELL_TICKS = 2;

// The speaker at 1000 Hz for two clock ticks. When the tick count wraps at midnight the
// low words of count and end fall far apart, and the wait ends early instead of for good.
// The low words are compared with 16-bit wrap-around, so a low word rolling over from
// FFFFh to 0 during the wait is no midnight.
void ring_bell() {
  pc_sound(BELL_HZ);
  int32_t end = pc_bios_ticks() + BELL_TICKS;
  for (;;) {
    int32_t now = pc_bios_ticks();
    if (now >= end) break;
    auto distance = static_cast<int16_t>(static_cast<uint16_t>(end) -
                                         static_cast<uint16_t>(now));
    if (distance > BELL_TICKS || distance < -BELL_TICKS) break;
  }
  pc_nosound();
}

void tab(int16_t w, Window* win, int16_t attr) {
  int16_t target = static_cast<int16_t>((win->cur_col / 8 + 1) * 8);
  if (target >= win->buf_width) target = win->wrap ? 0 : win->buf_width;
  for (int i = 0; i < 8 && win->cur_col != target; ++i) win_tty_putc(w, ' ', attr);
}

// Shows and stores one character at the cursor, then advances the cursor.
void put_glyph(int16_t w, Window* win, int16_t ch, int16_t attr) {
  if (!win->overwrite) {
    win_scroll_region(w, WIN_SCROLL_RIGHT, 1, win->cur_col, win->cur_row,
                      static_cast<int16_t>(win->buf_width - 1), win->cur_row, attr);
  }
  int vc = win->cur_col - win->view_col;
  int vr = win->cur_row - win->view_row;
  if (win_live(win) && vc >= 0 && vc < win->width && vr >= 0 && vr < win->height) {
    int16_t t = win_inset(win);
    scr_cell_writer(w, static_cast<int16_t>(win->col + t + vc),
                    static_cast<int16_t>(win->row + t + vr), ch, attr);
  }
  win->buffer[win->cur_row * win->buf_width + win->cur_col] =
      static_cast<uint16_t>((attr & 0xFF) << 8 | ch);
  if (++win->cur_col >= win->buf_width) {
    if (win->wrap) {
      win->cur_col = 0;
      ++win->cur_row;
    } else {
      win->cur_col = static_cast<int16_t>(win->buf_width - 1);
    }
  }
}

}  // namespace

int16_t win_tty_putc(int16_t w, int16_t ch, int16_t attr) {
  ch = static_cast<int16_t>(ch & 0xFF);
  if (ch == 0) return 0;
  Window* win = win_existing(w);
  if (!win) return 0;
  if (attr == -1) attr = win->attr;
  switch (ch) {
    case 7:
      if (win->bell) ring_bell();
      break;
    case 8:
      if (win->cur_col > 0) --win->cur_col;
      break;
    case 9:
      tab(w, win, attr);
      break;
    case 10:
    case 11:
    case 12:
      ++win->cur_row;
      if (win->lf_cr) win->cur_col = 0;
      break;
    case 13:
      win->cur_col = 0;
      break;
    default:
      put_glyph(w, win, ch, attr);
      break;
  }
  while (win->cur_row >= win->buf_height) {
    --win->cur_row;
    win_scroll_region(w, WIN_SCROLL_UP, 1, 0, 0, static_cast<int16_t>(win->buf_width - 1),
                      static_cast<int16_t>(win->buf_height - 1), win->attr);
  }
  return ch;
}

static int16_t set_flag(int16_t w, int16_t Window::*flag, int16_t value) {
  Window* win = win_record(w);
  if (!win) return -1;
  int16_t previous = win->*flag;
  if (value != -1) win->*flag = value;
  return previous;
}

int16_t win_set_dim(int16_t w, int16_t value) {
  int16_t previous = set_flag(w, &Window::dim_ok, value);
  Window* win = win_record(w);
  if (win && value == 0 && win->attr != 0) win->attr |= 0x08;
  return previous;
}

int16_t win_set_bell(int16_t w, int16_t value) { return set_flag(w, &Window::bell, value); }
int16_t win_set_wrap(int16_t w, int16_t value) { return set_flag(w, &Window::wrap, value); }
int16_t win_set_newline(int16_t w, int16_t value) {
  return set_flag(w, &Window::lf_cr, value);
}
int16_t win_set_overwrite(int16_t w, int16_t value) {
  return set_flag(w, &Window::overwrite, value);
}
